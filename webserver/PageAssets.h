#pragma once

#include <QByteArray>
#include <QList>

// The page the server sends, put together once at start-up from the three files compiled into
// the module, and the security headers every answer carries. The page's style and script are
// inline, each allowed by the Content-Security-Policy through its SHA-256 hash and nothing
// else may run or load on it.
//
// The page's files agree on this: page/index.html holds the text /*PAGE_CSS*/ once inside its
// <style> element and /*PAGE_JS*/ once inside its <script> element; each is replaced here by the
// whole text of page/page.css and page/page.js.
class TPageAssets {
public:
    TPageAssets();
    // The same assembly from given texts, and the policy for them.
    TPageAssets(const QByteArray& html, const QByteArray& css, const QByteArray& js);

    QByteArray Html() const { return html_; }
    // "Content-Security-Policy: ...\r\n" and the other headers, each line ended.
    QByteArray SecurityHeaders() const { return securityHeaders_; }
    // The CSP's value alone.
    QByteArray ContentSecurityPolicy() const { return policy_; }

private:
    static QByteArray Assemble(const QByteArray& html, const QByteArray& css, const QByteArray& js);
    static QList<QByteArray> InlineTexts(const QByteArray& html, QByteArrayView tag);
    static QByteArray HashSources(const QList<QByteArray>& texts);

    QByteArray html_;
    QByteArray policy_;
    QByteArray securityHeaders_;
};

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The page the server sends and its script's modules, read once at start-up from the files
// compiled into the module, and the security headers every answer carries. The page's style is
// inline, allowed by the Content-Security-Policy through its SHA-256 hash; its script is only
// the modules served from this server, and nothing else may run or load on it.
//
// page/index.html holds the text /*PAGE_CSS*/ once inside its <style> element, replaced here by
// the whole text of page/page.css; it loads the script with <script type="module"
// src="/js/main.js">, which imports the other modules by their relative addresses. The operator's
// page, page/control.html, is made the same way from page/control.css and loads /js/control.js;
// it holds no secret. The venue's overview, page/venue.html with page/venue.css, loads
// /js/venue.js; the one policy allows the three pages' styles.
class TPageAssets {
public:
    TPageAssets();
    // The same from given texts, the modules by file name ("main.js"), and the policy for them.
    TPageAssets(const QByteArray& html, const QByteArray& css,
                const QHash<QString, QByteArray>& modules, const QByteArray& controlHtml = {},
                const QByteArray& controlCss = {}, const QByteArray& venueHtml = {},
                const QByteArray& venueCss = {});

    QByteArray Html() const { return html_; }
    QByteArray ControlHtml() const { return controlHtml_; }
    QByteArray VenueHtml() const { return venueHtml_; }
    // Whether a module is served at the path ("/js/main.js"); only the compiled-in ones are.
    bool HasModule(const QString& path) const { return modules_.contains(path); }
    QByteArray Module(const QString& path) const { return modules_.value(path); }
    QList<QString> ModulePaths() const { return modules_.keys(); }
    // "Content-Security-Policy: ...\r\n" and the other headers, each line ended.
    QByteArray SecurityHeaders() const { return securityHeaders_; }
    // The CSP's value alone.
    QByteArray ContentSecurityPolicy() const { return policy_; }

private:
    static QByteArray Assemble(const QByteArray& html, const QByteArray& css);
    static QList<QByteArray> InlineTexts(const QByteArray& html, QByteArrayView tag);
    static QByteArray HashSources(const QList<QByteArray>& texts);

    QByteArray html_;
    QByteArray controlHtml_;
    QByteArray venueHtml_;
    QHash<QString, QByteArray> modules_;
    QByteArray policy_;
    QByteArray securityHeaders_;
};

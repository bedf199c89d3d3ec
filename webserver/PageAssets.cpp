/*
 * Reads the web pages, their styles and the script modules from compiled-in resources and builds
 * the security headers to match them. Each page first gets its CSS in place of a marker; the
 * finished pages are then scanned for style elements, whose hashes go into one shared policy. That
 * order matters: a hash taken before the CSS is in place would not match what the browser
 * receives. Everything is computed in the constructor, and the getters hand out the stored
 * results.
 */
#include "webserver/PageAssets.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

// The script's modules, each served at /js/ and its name; no other name reaches a lookup.
const QList<QString> kModuleNames{
    QStringLiteral("main.js"),          QStringLiteral("clock.js"),
    QStringLiteral("connection.js"),    QStringLiteral("drawing.js"),
    QStringLiteral("fitting.js"),       QStringLiteral("view.js"),
    QStringLiteral("control.js"),       QStringLiteral("control-link.js"),
    QStringLiteral("control-board.js"), QStringLiteral("venue.js"),
};
const QString kModuleFolder = QStringLiteral("/js/");
constexpr QByteArrayView kCssMarker("/*PAGE_CSS*/");

// A file that cannot be opened yields an empty text and a warning, so construction carries on
// without it.
QByteArray ResourceText(const QString& name) {
    QFile file(QStringLiteral(":/pavrelo/web/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("The web page's %s is missing from the module", qPrintable(name));
        return {};
    }
    return file.readAll();
}

QHash<QString, QByteArray> ResourceModules() {
    QHash<QString, QByteArray> modules;
    for (const QString& name : kModuleNames) {
        modules.insert(name, ResourceText(QStringLiteral("js/") + name));
    }
    return modules;
}

}  // namespace

TPageAssets::TPageAssets()
    : TPageAssets(
          ResourceText(QStringLiteral("index.html")), ResourceText(QStringLiteral("page.css")),
          ResourceModules(), ResourceText(QStringLiteral("control.html")),
          ResourceText(QStringLiteral("control.css")), ResourceText(QStringLiteral("venue.html")),
          ResourceText(QStringLiteral("venue.css"))) {}

// Empty control or venue HTML stays empty and skips Assemble, which would otherwise warn about a
// missing marker. Such a page adds no hash to the policy.
TPageAssets::TPageAssets(const QByteArray& html, const QByteArray& css,
                         const QHash<QString, QByteArray>& modules, const QByteArray& controlHtml,
                         const QByteArray& controlCss, const QByteArray& venueHtml,
                         const QByteArray& venueCss)
    : html_(Assemble(html, css)),
      controlHtml_(controlHtml.isEmpty() ? QByteArray() : Assemble(controlHtml, controlCss)),
      venueHtml_(venueHtml.isEmpty() ? QByteArray() : Assemble(venueHtml, venueCss)) {
    for (auto module = modules.begin(); module != modules.end(); ++module) {
        // Keys are whole request paths, "main.js" becoming "/js/main.js", so a lookup needs no
        // path handling.
        modules_.insert(kModuleFolder + module.key(), module.value());
    }
    // Built from the assembled members, not the constructor's arguments, since the hashes must
    // cover the inserted CSS.
    policy_ = "default-src 'none'; script-src 'self'; style-src " +
              HashSources(InlineTexts(html_, "style") + InlineTexts(controlHtml_, "style") +
                          InlineTexts(venueHtml_, "style")) +
              "; connect-src 'self'; img-src 'self' data:; base-uri 'none'; "
              "frame-ancestors 'none'; form-action 'none'";
    // Every line, the last included, ends in CRLF, so the block can be followed directly by
    // further header lines.
    securityHeaders_ = "Content-Security-Policy: " + policy_ +
                       "\r\n"
                       "X-Content-Type-Options: nosniff\r\n"
                       "Referrer-Policy: no-referrer\r\n"
                       "Cache-Control: no-store\r\n";
}

QByteArray TPageAssets::Assemble(const QByteArray& html, const QByteArray& css) {
    const qsizetype at = html.indexOf(kCssMarker);
    if (at < 0) {
        qWarning("The web page lacks its marker %s", kCssMarker.toByteArray().constData());
        return html;
    }
    return html.first(at) + css + html.sliced(at + kCssMarker.size());
}

QList<QByteArray> TPageAssets::InlineTexts(const QByteArray& html, QByteArrayView tag) {
    // Each element's text as the browser hashes it: everything between the opening tag's '>'
    // and the closing tag. The page is read as the browser reads it, from element to element,
    // so that "<style" written inside a script is not taken for a style element.
    static const QByteArrayList kRawTextTags{QByteArrayLiteral("script"),
                                             QByteArrayLiteral("style")};
    QList<QByteArray> texts;
    qsizetype from = 0;
    while (true) {
        qsizetype start = -1;
        QByteArray found;
        // The nearest opening of either kind wins, which is why scripts are searched for even when
        // only styles are wanted.
        for (const QByteArray& rawTag : kRawTextTags) {
            const qsizetype at = html.indexOf('<' + rawTag, from);
            if (at >= 0 && (start < 0 || at < start)) {
                start = at;
                found = rawTag;
            }
        }
        // A missing '>' or closing tag makes end negative and finishes the scan with the texts
        // found so far.
        const qsizetype textStart = start < 0 ? -1 : html.indexOf('>', start);
        const qsizetype end = textStart < 0 ? -1 : html.indexOf("</" + found, textStart);
        if (end < 0) {
            return texts;
        }
        if (found == tag) {
            // For "<style>a{}</style>" textStart is 6 and end is 10, giving the three bytes from
            // 7. Whitespace is kept, as the hash covers it too.
            texts.append(html.sliced(textStart + 1, end - textStart - 1));
        }
        // Resumes just past the closing tag's name, at 17 in that example, so the same element is
        // not found again.
        from = end + 2 + found.size();
    }
}

// With no texts the answer is 'none', as the directive needs a value and nothing inline is to be
// allowed.
QByteArray TPageAssets::HashSources(const QList<QByteArray>& texts) {
    if (texts.isEmpty()) {
        return QByteArrayLiteral("'none'");
    }
    QByteArrayList sources;
    for (const QByteArray& text : texts) {
        sources.append("'sha256-" +
                       QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64() +
                       '\'');
    }
    return sources.join(' ');
}

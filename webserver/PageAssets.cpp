/*
 * Builds the page and its headers once, at construction. The style and script are put into the
 * template first, then the inline texts are read back out of the finished page and hashed into the
 * policy. Hashing the result rather than the inputs matters, since the browser hashes whatever
 * stands between the tags, including the template's own whitespace.
 */
#include "webserver/PageAssets.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>

namespace {

QByteArray ResourceText(const QString& name) {
    QFile file(QStringLiteral(":/pavrelo/web/") + name);
    // A missing file is only warned about: its text is empty and the page is assembled without it.
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("The web page's %s is missing from the module", qPrintable(name));
        return {};
    }
    return file.readAll();
}

}  // namespace

TPageAssets::TPageAssets()
    : TPageAssets(ResourceText(QStringLiteral("index.html")),
                  ResourceText(QStringLiteral("page.css")),
                  ResourceText(QStringLiteral("page.js"))) {}

TPageAssets::TPageAssets(const QByteArray& html, const QByteArray& css, const QByteArray& js)
    : html_(Assemble(html, css, js)) {
    // Needs html_ complete, which the initializer list ensures. Changing the page after this point
    // would leave the hashes stale, and the browser would block its style or script.
    policy_ = "default-src 'none'; script-src " + HashSources(InlineTexts(html_, "script")) +
              "; style-src " + HashSources(InlineTexts(html_, "style")) +
              "; connect-src 'self'; img-src 'self' data:; base-uri 'none'; "
              "frame-ancestors 'none'; form-action 'none'";
    securityHeaders_ = "Content-Security-Policy: " + policy_ +
                       "\r\n"
                       "X-Content-Type-Options: nosniff\r\n"
                       "Referrer-Policy: no-referrer\r\n"
                       "Cache-Control: no-store\r\n";
}

QByteArray TPageAssets::Assemble(const QByteArray& html, const QByteArray& css,
                                 const QByteArray& js) {
    // Both markers are found in the template itself, so that one inside the inserted texts is
    // left alone.
    struct TInsert {
        qsizetype at;
        QByteArrayView marker;
        // Points at the caller's text, which outlives this call.
        const QByteArray* text;
    };
    QList<TInsert> inserts;
    for (const TInsert& insert :
         {TInsert{0, "/*PAGE_CSS*/", &css}, TInsert{0, "/*PAGE_JS*/", &js}}) {
        const qsizetype at = html.indexOf(insert.marker);
        if (at < 0) {
            qWarning("The web page lacks its marker %s", insert.marker.toByteArray().constData());
            continue;
        }
        inserts.append({at, insert.marker, insert.text});
    }
    // The copying below runs once from left to right, so the inserts must be in order of position,
    // whichever marker the template holds first.
    std::sort(inserts.begin(), inserts.end(),
              [](const TInsert& a, const TInsert& b) { return a.at < b.at; });
    QByteArray page;
    qsizetype from = 0;
    for (const TInsert& insert : inserts) {
        page += html.sliced(from, insert.at - from) + *insert.text;
        // Continues after the marker: one of 12 bytes found at 1 makes the next piece start at 13.
        from = insert.at + insert.marker.size();
    }
    return page + html.sliced(from);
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
        for (const QByteArray& rawTag : kRawTextTags) {
            const qsizetype at = html.indexOf('<' + rawTag, from);
            // The nearer of the two elements wins, so a tag name inside its text is passed over
            // with it.
            if (at >= 0 && (start < 0 || at < start)) {
                start = at;
                found = rawTag;
            }
        }
        const qsizetype textStart = start < 0 ? -1 : html.indexOf('>', start);
        const qsizetype end = textStart < 0 ? -1 : html.indexOf("</" + found, textStart);
        // No further element, or one that is never closed, ends the search with the texts found so
        // far.
        if (end < 0) {
            return texts;
        }
        if (found == tag) {
            // For "<style>a</style>" textStart is 6 and end is 8, so one byte is taken from 7:
            // "a".
            texts.append(html.sliced(textStart + 1, end - textStart - 1));
        }
        from = end + 2 + found.size();
    }
}

QByteArray TPageAssets::HashSources(const QList<QByteArray>& texts) {
    if (texts.isEmpty()) {
        // A page without such an element allows none; 'none' is valid only as the sole source.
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

/*
 * Checks how the page is put together from its HTML, style and script, and that the
 * Content-Security-Policy sent with it fits the result. The policy tests work from the finished
 * page: ElementTexts pulls out the inline texts, HashSource computes what a browser would ask for,
 * and Directive reads what the policy grants. A mismatch of a single byte would make a browser
 * refuse the page's own script or style, so the texts are compared by hash and not by look.
 */
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtTest>

#include "webserver/PageAssets.h"

namespace {

// The CSP source a browser computes for an inline element's text.
QByteArray HashSource(const QByteArray& text) {
    // The hash covers the exact bytes between the tags, white space included; the single quotes
    // are part of the CSP syntax.
    return "'sha256-" + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64() + "'";
}

// The directive's value in the policy.
QByteArray Directive(const QByteArray& policy, const QByteArray& name) {
    for (const QByteArray& directive : policy.split(';')) {
        const QByteArray trimmed = directive.trimmed();
        // The space after the name keeps "script-src" from matching a longer name such as
        // "script-src-elem". For "script-src 'none'" the slice starts at 11 and gives "'none'". A
        // directive that is absent gives an empty value.
        if (trimmed.startsWith(name + ' ')) {
            return trimmed.sliced(name.size() + 1);
        }
    }
    return {};
}

// The texts of the page's elements of that tag, found by a regular expression.
QList<QByteArray> ElementTexts(const QByteArray& html, const QString& tag) {
    // The lazy group ends at the first closing tag, so two elements are not taken as one, and the
    // option lets a text run over several lines.
    const QRegularExpression element(QStringLiteral("<%1[^>]*>(.*?)</%1>").arg(tag),
                                     QRegularExpression::DotMatchesEverythingOption);
    QList<QByteArray> texts;
    const QString page = QString::fromUtf8(html);
    for (auto match = element.globalMatch(page); match.hasNext();) {
        // Back to UTF-8, since the hash is taken over the bytes of the page and not over QString's
        // UTF-16.
        texts.append(match.next().captured(1).toUtf8());
    }
    return texts;
}

}  // namespace

class PageAssetsTest : public QObject {
    Q_OBJECT

private slots:
    void assembly_data();
    void assembly();
    void policyAllowsExactlyTheInlineTexts_data();
    void policyAllowsExactlyTheInlineTexts();
    void modulePageIsWhole();
    void securityHeaders();
};

void PageAssetsTest::assembly_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("css");
    QTest::addColumn<QByteArray>("js");
    QTest::addColumn<QByteArray>("page");

    // The plain case: each marker gives way to its text and the rest of the page is unchanged.
    QTest::newRow("both markers") << QByteArray(
                                         "<style>/*PAGE_CSS*/</style><script>/*PAGE_JS*/</script>")
                                  << QByteArray("b{x:1}") << QByteArray("go();")
                                  << QByteArray("<style>b{x:1}</style><script>go();</script>");
    // Replacing one marker and then searching the result for the other would put the script into
    // the style here. Inserted text must not be searched again.
    QTest::newRow("markers inside the inserted texts stay")
        << QByteArray("<style>/*PAGE_CSS*/</style><script>/*PAGE_JS*/</script>")
        << QByteArray("/*PAGE_JS*/") << QByteArray("'/*PAGE_CSS*/'")
        << QByteArray("<style>/*PAGE_JS*/</style><script>'/*PAGE_CSS*/'</script>");
    // The markers may come in either order in the HTML.
    QTest::newRow("script before style")
        << QByteArray("<script>/*PAGE_JS*/</script><style>/*PAGE_CSS*/</style>")
        << QByteArray("p{}") << QByteArray("f()")
        << QByteArray("<script>f()</script><style>p{}</style>");
    // Without a style marker the style is left out, and the script still goes in.
    QTest::newRow("a marker missing") << QByteArray("<p>/*PAGE_JS*/</p>") << QByteArray("p{}")
                                      << QByteArray("f()") << QByteArray("<p>f()</p>");
}

void PageAssetsTest::assembly() {
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, css);
    QFETCH(QByteArray, js);
    QTEST(TPageAssets(html, css, js).Html(), "page");
}

void PageAssetsTest::policyAllowsExactlyTheInlineTexts_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("css");
    QTest::addColumn<QByteArray>("js");

    QTest::newRow("one of each")
        << QByteArray("<head><style>/*PAGE_CSS*/</style></head><script>/*PAGE_JS*/</script>")
        << QByteArray("body { color: red; }\n") << QByteArray("\"use strict\";\nrun();\n");
    // The line breaks and spaces around a marker belong to the element's text. The style to hash
    // is "\np{}\n", not "p{}".
    QTest::newRow("attributes and spaces around the markers")
        << QByteArray(
               "<style media=\"all\">\n/*PAGE_CSS*/\n</style><script type=\"module\"> "
               "/*PAGE_JS*/ </script>")
        << QByteArray("p{}") << QByteArray("f()");
    // The tag in the string opens no element, so it must add no second hash to style-src. It has
    // no closing tag, so ElementTexts does not count it either.
    QTest::newRow("a style tag written in the script")
        << QByteArray("<style>/*PAGE_CSS*/</style><script>/*PAGE_JS*/</script>")
        << QByteArray("p{}") << QByteArray("const s = '<style>';");
    // Multi-byte characters show whether the policy hashes the same UTF-8 bytes that the page
    // carries.
    QTest::newRow("non-ASCII text")
        << QByteArray("<style>/*PAGE_CSS*/</style><script>/*PAGE_JS*/</script>")
        << QByteArray("p::after{content:'中断中'}") << QByteArray("t = '残り時間';");
}

void PageAssetsTest::policyAllowsExactlyTheInlineTexts() {
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, css);
    QFETCH(QByteArray, js);
    const TPageAssets assets(html, css, js);
    const QByteArray policy = assets.ContentSecurityPolicy();
    const QList<QByteArray> scripts = ElementTexts(assets.Html(), QStringLiteral("script"));
    const QList<QByteArray> styles = ElementTexts(assets.Html(), QStringLiteral("style"));
    // Exactly one of each, so that the comparisons below can take the whole directive as a single
    // hash.
    QCOMPARE(scripts.size(), 1);
    QCOMPARE(styles.size(), 1);
    QVERIFY(scripts[0].contains(js));
    QVERIFY(styles[0].contains(css));
    // Equality, not containment: one more source in the directive, even a harmless one, fails the
    // test.
    QCOMPARE(Directive(policy, "script-src"), HashSource(scripts[0]));
    QCOMPARE(Directive(policy, "style-src"), HashSource(styles[0]));
}

void PageAssetsTest::modulePageIsWhole() {
    // The module's own page: its files are compiled in and both markers are replaced.
    const TPageAssets assets;
    const QByteArray html = assets.Html();
    QVERIFY(html.startsWith("<!DOCTYPE html>"));
    // A marker still in the page would mean that its text was not inserted.
    QVERIFY(!html.contains("/*PAGE_CSS*/"));
    QVERIFY(!html.contains("/*PAGE_JS*/"));
    const QList<QByteArray> scripts = ElementTexts(html, QStringLiteral("script"));
    const QList<QByteArray> styles = ElementTexts(html, QStringLiteral("style"));
    // Without these two checks the loops below would pass on a page in which no element was found.
    QVERIFY(!scripts.isEmpty());
    QVERIFY(!styles.isEmpty());
    for (const QByteArray& script : scripts) {
        // Containment is enough here, because the module's page may have several elements and so
        // several hashes in one directive.
        QVERIFY(
            Directive(assets.ContentSecurityPolicy(), "script-src").contains(HashSource(script)));
    }
    for (const QByteArray& style : styles) {
        QVERIFY(Directive(assets.ContentSecurityPolicy(), "style-src").contains(HashSource(style)));
    }
}

void PageAssetsTest::securityHeaders() {
    // A page with no inline script, for which script-src must be 'none' and not an empty list.
    const TPageAssets assets("<p></p>", "", "");
    const QByteArray policy = assets.ContentSecurityPolicy();
    QCOMPARE(Directive(policy, "default-src"), QByteArray("'none'"));
    QCOMPARE(Directive(policy, "script-src"), QByteArray("'none'"));
    QCOMPARE(Directive(policy, "connect-src"), QByteArray("'self'"));
    QCOMPARE(Directive(policy, "img-src"), QByteArray("'self' data:"));
    // Browsers do not fall back to default-src for base-uri, frame-ancestors and form-action, so
    // each has to be set by itself.
    QCOMPARE(Directive(policy, "base-uri"), QByteArray("'none'"));
    QCOMPARE(Directive(policy, "frame-ancestors"), QByteArray("'none'"));
    QCOMPARE(Directive(policy, "form-action"), QByteArray("'none'"));
    const QByteArray headers = assets.SecurityHeaders();
    // Each header is looked for with its line end, as the block is made of complete header lines,
    // and the policy in it must be the one ContentSecurityPolicy returns.
    QVERIFY(headers.contains("Content-Security-Policy: " + policy + "\r\n"));
    QVERIFY(headers.contains("X-Content-Type-Options: nosniff\r\n"));
    QVERIFY(headers.contains("Referrer-Policy: no-referrer\r\n"));
    QVERIFY(headers.contains("Cache-Control: no-store\r\n"));
}

QTEST_APPLESS_MAIN(PageAssetsTest)
#include "PageAssetsTest.moc"

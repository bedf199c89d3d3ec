#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtTest>

#include "webserver/PageAssets.h"

namespace {

using TModules = QHash<QString, QByteArray>;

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

// What follows the pattern's one group wherever it matches in the text.
QStringList Captures(const QByteArray& text, const QString& pattern) {
    QStringList found;
    for (auto match = QRegularExpression(pattern).globalMatch(QString::fromUtf8(text));
         match.hasNext();) {
        found.append(match.next().captured(1));
    }
    return found;
}

}  // namespace

class PageAssetsTest : public QObject {
    Q_OBJECT

private slots:
    void assembly_data();
    void assembly();
    void policyAllowsExactlyTheInlineStyle_data();
    void policyAllowsExactlyTheInlineStyle();
    void modulesAreTheGivenOnes_data();
    void modulesAreTheGivenOnes();
    void modulePageIsWhole();
    void controlPageIsWhole_data();
    void controlPageIsWhole();
    void policyAllowsBothPagesStyles();
    void moduleImportsAreServed();
    void securityHeaders();
};

void PageAssetsTest::assembly_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("css");
    QTest::addColumn<QByteArray>("page");

    QTest::newRow("the marker") << QByteArray("<style>/*PAGE_CSS*/</style><p>")
                                << QByteArray("b{x:1}") << QByteArray("<style>b{x:1}</style><p>");
    QTest::newRow("a marker inside the inserted text stays")
        << QByteArray("<style>/*PAGE_CSS*/</style>") << QByteArray("/*PAGE_CSS*/")
        << QByteArray("<style>/*PAGE_CSS*/</style>");
    QTest::newRow("only the first marker")
        << QByteArray("<style>/*PAGE_CSS*/</style>/*PAGE_CSS*/") << QByteArray("p{}")
        << QByteArray("<style>p{}</style>/*PAGE_CSS*/");
    QTest::newRow("the marker missing") << QByteArray("<p>/*PAGE_JS*/</p>") << QByteArray("p{}")
                                        << QByteArray("<p>/*PAGE_JS*/</p>");
}

void PageAssetsTest::assembly() {
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, css);
    QTEST(TPageAssets(html, css, {}).Html(), "page");
}

void PageAssetsTest::policyAllowsExactlyTheInlineStyle_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("css");

    QTest::newRow("a style and a module")
        << QByteArray(
               "<head><style>/*PAGE_CSS*/</style></head>"
               "<script type=\"module\" src=\"/js/main.js\"></script>")
        << QByteArray("body { color: red; }\n");
    QTest::newRow("attributes and spaces around the marker")
        << QByteArray("<style media=\"all\">\n/*PAGE_CSS*/\n</style>") << QByteArray("p{}");
    QTest::newRow("an inline script gets no hash")
        << QByteArray("<style>/*PAGE_CSS*/</style><script>run();</script>") << QByteArray("p{}");
    QTest::newRow("a style tag written in a script")
        << QByteArray("<style>/*PAGE_CSS*/</style><script>const s = '<style>';</script>")
        << QByteArray("p{}");
    QTest::newRow("non-ASCII text")
        << QByteArray("<style>/*PAGE_CSS*/</style>") << QByteArray("p::after{content:'中断中'}");
}

void PageAssetsTest::policyAllowsExactlyTheInlineStyle() {
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, css);
    const TPageAssets assets(html, css, {});
    const QByteArray policy = assets.ContentSecurityPolicy();
    const QList<QByteArray> styles = ElementTexts(assets.Html(), QStringLiteral("style"));
    QCOMPARE(styles.size(), 1);
    QVERIFY(styles[0].contains(css));
    QCOMPARE(Directive(policy, "style-src"), HashSource(styles[0]));
    // Scripts come from the server's own addresses only, never inline.
    QCOMPARE(Directive(policy, "script-src"), QByteArray("'self'"));
}

void PageAssetsTest::modulesAreTheGivenOnes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("served");

    QTest::newRow("a module") << QStringLiteral("/js/main.js") << true;
    QTest::newRow("another module") << QStringLiteral("/js/clock.js") << true;
    QTest::newRow("an unknown module") << QStringLiteral("/js/other.js") << false;
    QTest::newRow("a module at the root") << QStringLiteral("/main.js") << false;
    QTest::newRow("without the leading slash") << QStringLiteral("js/main.js") << false;
    QTest::newRow("in other letters") << QStringLiteral("/js/Main.js") << false;
    QTest::newRow("the folder") << QStringLiteral("/js/") << false;
    QTest::newRow("a way round") << QStringLiteral("/js/../js/main.js") << false;
}

void PageAssetsTest::modulesAreTheGivenOnes() {
    QFETCH(QString, path);
    QFETCH(bool, served);
    const TPageAssets assets(
        "<p></p>", "",
        {{QStringLiteral("main.js"), "go();"}, {QStringLiteral("clock.js"), "tick();"}});
    QCOMPARE(assets.HasModule(path), served);
    QCOMPARE(assets.Module(path).isEmpty(), !served);
    QCOMPARE(assets.ModulePaths().contains(path), served);
}

void PageAssetsTest::modulePageIsWhole() {
    // The module's own page: its files are compiled in, the marker replaced, and its only
    // script the entry module, loaded from the server.
    const TPageAssets assets;
    const QByteArray html = assets.Html();
    QVERIFY(html.startsWith("<!DOCTYPE html>"));
    QVERIFY(!html.contains("/*PAGE_CSS*/"));
    const QList<QByteArray> scripts = ElementTexts(html, QStringLiteral("script"));
    const QList<QByteArray> styles = ElementTexts(html, QStringLiteral("style"));
    QCOMPARE(scripts, QList<QByteArray>{QByteArray()});
    QCOMPARE(Captures(html, QStringLiteral("<script type=\"module\" src=\"([^\"]*)\">")),
             QStringList{QStringLiteral("/js/main.js")});
    QVERIFY(assets.HasModule(QStringLiteral("/js/main.js")));
    QVERIFY(!styles.isEmpty());
    for (const QByteArray& style : styles) {
        QVERIFY(Directive(assets.ContentSecurityPolicy(), "style-src").contains(HashSource(style)));
    }
}

void PageAssetsTest::controlPageIsWhole_data() {
    QTest::addColumn<bool>("venue");
    QTest::addColumn<QString>("entry");
    QTest::newRow("operator's page") << false << QStringLiteral("/js/control.js");
    QTest::newRow("venue's overview") << true << QStringLiteral("/js/venue.js");
}

void PageAssetsTest::controlPageIsWhole() {
    // The operator's page and the venue's overview are made as the view page is, each one's
    // only script its own entry module.
    QFETCH(bool, venue);
    QFETCH(QString, entry);
    const TPageAssets assets;
    const QByteArray html = venue ? assets.VenueHtml() : assets.ControlHtml();
    QVERIFY(html.startsWith("<!DOCTYPE html>"));
    QVERIFY(!html.contains("/*PAGE_CSS*/"));
    QCOMPARE(ElementTexts(html, QStringLiteral("script")), QList<QByteArray>{QByteArray()});
    QCOMPARE(Captures(html, QStringLiteral("<script type=\"module\" src=\"([^\"]*)\">")),
             QStringList{entry});
    QVERIFY(assets.HasModule(entry));
    const QList<QByteArray> styles = ElementTexts(html, QStringLiteral("style"));
    QCOMPARE(styles.size(), 1);
    QVERIFY(Directive(assets.ContentSecurityPolicy(), "style-src").contains(HashSource(styles[0])));
}

void PageAssetsTest::policyAllowsBothPagesStyles() {
    const TPageAssets assets("<style>/*PAGE_CSS*/</style>", "p{}", {},
                             "<style>/*PAGE_CSS*/</style><button>", "button{}");
    QCOMPARE(assets.ControlHtml(), QByteArray("<style>button{}</style><button>"));
    QCOMPARE(Directive(assets.ContentSecurityPolicy(), "style-src"),
             HashSource("p{}") + ' ' + HashSource("button{}"));
}

void PageAssetsTest::moduleImportsAreServed() {
    // Each module imports the others by their relative addresses, all of them served, and
    // every served module has its text; the three pages' entry modules load them all.
    const TPageAssets assets;
    QVERIFY(assets.ModulePaths().size() > 1);
    QStringList imported{QStringLiteral("/js/main.js"), QStringLiteral("/js/control.js"),
                         QStringLiteral("/js/venue.js")};
    for (const QString& path : assets.ModulePaths()) {
        const QByteArray text = assets.Module(path);
        QVERIFY2(!text.isEmpty(), qPrintable(path));
        for (const QString& name : Captures(text, QStringLiteral("from \"\\./([^\"]+)\""))) {
            QVERIFY2(assets.HasModule(QStringLiteral("/js/") + name), qPrintable(name));
            imported.append(QStringLiteral("/js/") + name);
        }
    }
    // None is served that the page never loads.
    for (const QString& path : assets.ModulePaths()) {
        QVERIFY2(imported.contains(path), qPrintable(path));
    }
}

void PageAssetsTest::securityHeaders() {
    const TPageAssets assets("<p></p>", "", {});
    const QByteArray policy = assets.ContentSecurityPolicy();
    QCOMPARE(Directive(policy, "default-src"), QByteArray("'none'"));
    QCOMPARE(Directive(policy, "script-src"), QByteArray("'self'"));
    QCOMPARE(Directive(policy, "style-src"), QByteArray("'none'"));
    QCOMPARE(Directive(policy, "connect-src"), QByteArray("'self'"));
    QCOMPARE(Directive(policy, "img-src"), QByteArray("'self' data:"));
    QCOMPARE(Directive(policy, "base-uri"), QByteArray("'none'"));
    QCOMPARE(Directive(policy, "frame-ancestors"), QByteArray("'none'"));
    QCOMPARE(Directive(policy, "form-action"), QByteArray("'none'"));
    const QByteArray headers = assets.SecurityHeaders();
    QVERIFY(headers.contains("Content-Security-Policy: " + policy + "\r\n"));
    QVERIFY(headers.contains("X-Content-Type-Options: nosniff\r\n"));
    QVERIFY(headers.contains("Referrer-Policy: no-referrer\r\n"));
    QVERIFY(headers.contains("Cache-Control: no-store\r\n"));
}

QTEST_APPLESS_MAIN(PageAssetsTest)
#include "PageAssetsTest.moc"

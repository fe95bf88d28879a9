#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QFile>
#include "components/TVlmComponent.h"
#include "components/TVlmControls.h"
#include "components/TVlmThemeManager.h"
#include "platform/ini/TVlmIniFile.h"
#include "components/VlmTheme.h"

namespace {

struct ThemeTest : ::testing::Test {
    void SetUp() override { vlmThemeManagerEnd(); }
    void TearDown() override { vlmThemeManagerEnd(); }
};

} // namespace

TEST(VlmColor, LuminanceAndDarkness)
{
    struct Case { qint64 nClr; int nLum; bool lDark; };
    const Case a[] = {
        {0x000000, 0, true},
        {0xFFFFFF, 255, false},
        {0x0000FF, 31, true},     // pure red: R counts once
        {0x00FF00, 127, false},   // pure green: 4/8 of 255, just not dark
        {0xFF0000, 95, true},     // pure blue: 3/8
        {0x7E7E7E, 126, true},    // the last grey that is dark
        {0x7F7F7F, 127, false},
        {0x280000, 15, true},     // NegroAzul's pane
        {0xE0EDDE, 230, false},   // VerdeLum's pane
    };
    for (const Case& c : a) {
        EXPECT_EQ(vlmLuminance(c.nClr), c.nLum) << std::hex << c.nClr;
        EXPECT_EQ(vlmIsDarkColor(c.nClr), c.lDark) << std::hex << c.nClr;
    }
    // 0x00BBGGRR: the low byte is red.
    EXPECT_EQ(vlmQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(vlmColorFromQColor(QColor(0x12, 0x34, 0x56)), 0x563412);
}

TEST(VlmTheme, HashIgnoresCaseAndNeverCreatesKeys)
{
    TVlmThemeHash h{{"nClrPane", 5}, {"nClrText", TVlmColor()}};
    EXPECT_EQ(h.get("NCLRPANE"), TVlmColor(5));
    EXPECT_FALSE(h.get("nclrtext").has_value());
    EXPECT_TRUE(h.has("NCLRTEXT"));
    EXPECT_FALSE(h.get("nClrLink").has_value());
    EXPECT_FALSE(h.has("nClrLink"));
    h.set("NCLRPANE", 7);
    EXPECT_EQ(h.size(), 2);
    EXPECT_EQ(h.keys().first(), "nClrPane");  // first spelling kept
}

TEST(VlmTheme, RoutinesTakeTheirColoursFromTheContext)
{
    const TVlmThemeHash h{{"nClrPane", 0x111111}, {"nClrText", 0x222222}, {"nClrConPane", 0x333333},
                          {"nClrConPaneEnd", 0x444444}, {"nClrBtnPane", 0x555555}, {"nClrLink", 0x666666},
                          {"nGradient", 1}, {"nClrLstPane", 0x777777}};
    const qint64 nDark = 0x280000, nLight = 0xFFFFFF;
    struct Case {
        const char* cWhat;
        TVlmThemeKind nKind;
        TVlmThemeCtx oCtx;
        const char* cProp;
        TVlmColor nExpected;
    };
    const Case a[] = {
        {"transparent label, opacity 0, takes the dark parent", TVlmThemeKind::Label, {true, 0, nDark}, "nClrPane", nDark},
        {"transparent label, opacity 0, takes the light parent", TVlmThemeKind::Label, {true, 0, nLight}, "nClrPane", nLight},
        {"transparent label with opacity on dark: white", TVlmThemeKind::Label, {true, 40, nDark}, "nClrPane", VLM_WHITE},
        {"transparent label with opacity on light: black", TVlmThemeKind::Label, {true, 40, nLight}, "nClrPane", VLM_BLACK},
        {"opaque label: the theme's pane", TVlmThemeKind::Label, {false, 0, nDark}, "nClrPane", 0x111111},
        {"label text", TVlmThemeKind::Label, {true, 0, nDark}, "nClrText", 0x222222},
        {"hyperlink hover is the link colour", TVlmThemeKind::Hyperlink, {}, "nClrOver", 0x666666},
        {"no-edit text is the link colour", TVlmThemeKind::NoEdit, {}, "nClrText", 0x666666},
        {"transparent bevel on white: inverse, black", TVlmThemeKind::Panel, {true, 0, nLight}, "nClrPane", 0},
        {"transparent bevel on dark: inverse", TVlmThemeKind::Panel, {true, 0, 0x000000}, "nClrPane", VLM_WHITE},
        {"opaque bevel: container pane", TVlmThemeKind::Panel, {false, 0, nLight}, "nClrPane", 0x333333},
        {"opaque bevel: container pane end", TVlmThemeKind::Panel, {false, 0, nLight}, "nClrPaneEnd", 0x444444},
        {"bevel gradient", TVlmThemeKind::Panel, {true, 0, nLight}, "nGradient", 1},
        {"transparent page: background", TVlmThemeKind::PanelItem, {true, 0, nDark}, "nClrPane", nDark},
        {"transparent button on dark: white tint", TVlmThemeKind::Button, {true, 2, nDark}, "nClrPane", VLM_WHITE},
        {"transparent button on light: black tint", TVlmThemeKind::Button, {true, 2, nLight}, "nClrPane", VLM_BLACK},
        {"opaque button: button pane", TVlmThemeKind::Button, {false, 0, nDark}, "nClrPane", 0x555555},
        {"transparent list: background", TVlmThemeKind::Lst, {true, 0, nDark}, "nClrPane", nDark},
        {"opaque list: list pane", TVlmThemeKind::Lst, {false, 0, nDark}, "nClrPane", 0x777777},
        {"key the theme lacks is NIL", TVlmThemeKind::Lst, {false, 0, nDark}, "nClrSelPane", TVlmColor()},
        {"button panel always takes the background", TVlmThemeKind::BtnPanel, {false, 0, nDark}, "nClrPane", nDark},
        {"tabs text from the container text (absent: NIL)", TVlmThemeKind::Tabs, {}, "nClrText", TVlmColor()},
    };
    for (const Case& c : a) {
        const TVlmThemeHash o = vlmThemeColors(c.nKind, h, c.oCtx);
        EXPECT_TRUE(o.has(c.cProp)) << c.cWhat;
        EXPECT_EQ(o.get(c.cProp), c.nExpected) << c.cWhat;
    }
}

TEST_F(ThemeTest, BuiltInThemesAndFallbacks)
{
    XVlmThemeManager* o = VLMTHEMEMANAGER();
    EXPECT_EQ(o->cTheme(), "Defecto");
    EXPECT_EQ(o->GetThemes(true), QStringList({"Defecto", "NegroAzul", "VerdeLum", "Bosque"}));
    EXPECT_EQ(o->GetThemes(false).size(), 5);

    struct Case { const char* cName; const char* cActive; bool lDark; };
    const Case a[] = {
        {"NegroAzul", "NegroAzul", true}, {"VerdeLum", "VerdeLum", false}, {"Bosque", "Bosque", true},
        {"Defecto", "Defecto", false}, {"negroazul", "negroazul", true},
        {"NoExiste", "Defecto", false},  // unknown names fall back
    };
    for (const Case& c : a) {
        EXPECT_EQ(o->SetTheme(c.cName), c.cActive) << c.cName;
        EXPECT_EQ(o->IsDarkTheme(), c.lDark) << c.cName;
    }
    o->SetTheme("NegroAzul");
    EXPECT_EQ(o->GetTheme().get("nClrLstSelPane"), TVlmColor(0xFF9615));
    EXPECT_EQ(o->GetTheme().get("nClrTabSelPane"), TVlmColor(0x342124));
    // Every key is in every theme; the active-list pane is NIL.
    for (const char* cName : {"Defecto", "NegroAzul", "VerdeLum", "Bosque"}) {
        o->SetTheme(cName);
        EXPECT_EQ(o->GetTheme().size(), 54) << cName;
        for (const QString& k : vlmThemeKeys())
            EXPECT_EQ(o->GetTheme().get(k).has_value(), k != "nClrLstActPane") << cName << " " << k.toStdString();
    }
    // "Default" runs the system setter under its own name.
    EXPECT_EQ(o->SetTheme("Default"), "Default");
    EXPECT_EQ(o->GetTheme().get("nClrLink"), TVlmColor(0xFF0000));
    EXPECT_EQ(o->GetTheme().get("nClrLstSelPane"), TVlmColor(0xE0FFFF));
}

TEST_F(ThemeTest, SameNameDoesNothingUnlessForced)
{
    XVlmThemeManager* o = VLMTHEMEMANAGER("VerdeLum");
    int nChanges = 0;
    QObject::connect(o, &XVlmThemeManager::themeChanged, [&nChanges] { ++nChanges; });
    o->SetTheme("VerdeLum");
    EXPECT_EQ(nChanges, 0);
    o->ResetTheme();
    EXPECT_EQ(nChanges, 1);
    // A hash becomes the theme "Hash".
    EXPECT_EQ(o->SetTheme(TVlmThemeHash{{"nClrPane", 1}}), "Hash");
    EXPECT_EQ(o->GetTheme().size(), 1);
}

TEST_F(ThemeTest, OriginalHashLeavesTheActiveThemeAlone)
{
    XVlmThemeManager* o = VLMTHEMEMANAGER("VerdeLum");
    const TVlmThemeHash hBefore = o->GetTheme();
    const auto hBosque = o->OriginalHash("Bosque");
    ASSERT_TRUE(hBosque.has_value());
    EXPECT_EQ(hBosque->get("nClrPane"), TVlmColor(0x17170D));
    EXPECT_EQ(o->GetTheme(), hBefore);
    EXPECT_EQ(o->ColorsHash().get("nClrPane"), TVlmColor(0xE0EDDE));
    EXPECT_FALSE(o->OriginalHash("Nada").has_value());
    EXPECT_EQ(o->ColorsHash(true).size(), 52);  // without the two gradients
}

TEST_F(ThemeTest, IniRoundTripWithNil)
{
    QTemporaryDir oDir;
    const QString cIni = oDir.filePath("Temas.ini");
    {
        XVlmThemeManager* o = VLMTHEMEMANAGER();
        o->AddTheme("Oficina", QList<QPair<QString, TVlmColor>>{{"nClrPane", 0x102030}, {"nClrText", TVlmColor()},
                                                                {"nClrLink", 255}});
        o->AddTheme("Noche", TVlmThemeHash{{"nClrPane", 0}});
        ASSERT_TRUE(o->SaveThemes(cIni));
    }
    TVlmIniFile oIni;
    ASSERT_TRUE(oIni.load(cIni));
    EXPECT_EQ(oIni.value("themes", "1"), "Oficina");
    EXPECT_EQ(oIni.value("THEMES", "2"), "Noche");
    EXPECT_EQ(oIni.value("oficina", "NCLRTEXT"), "NIL");
    EXPECT_EQ(oIni.value("Oficina", "nClrPane"), QString::number(0x102030));

    vlmThemeManagerEnd();
    XVlmThemeManager* o = VLMTHEMEMANAGER();
    EXPECT_FALSE(o->LoadThemes(oDir.filePath("NoEsta.ini")));
    ASSERT_TRUE(o->LoadThemes(cIni));
    EXPECT_EQ(o->GetThemes(true), QStringList({"Oficina", "Noche", "Defecto", "NegroAzul", "VerdeLum", "Bosque"}));
    EXPECT_EQ(o->SetTheme("OFICINA"), "Oficina");
    EXPECT_EQ(o->GetTheme().get("nClrPane"), TVlmColor(0x102030));
    EXPECT_TRUE(o->GetTheme().has("nClrText"));
    EXPECT_FALSE(o->GetTheme().get("nClrText").has_value());
    EXPECT_EQ(o->GetTheme().get("nClrLink"), TVlmColor(255));

    // Deleting renumbers the list from 1 and drops the section.
    EXPECT_TRUE(o->DelTheme("oficina"));
    ASSERT_TRUE(oIni.load(cIni));
    EXPECT_EQ(oIni.keys("THEMES"), QStringList({"1"}));
    EXPECT_EQ(oIni.value("THEMES", "1"), "Noche");
    EXPECT_FALSE(oIni.hasSection("Oficina"));
    // The last one removed: found, but no theme is left listed.
    EXPECT_FALSE(o->DelTheme("Noche"));
    EXPECT_FALSE(o->DelTheme("Noche"));
    EXPECT_FALSE(o->SaveThemes(cIni, "Nada"));
}

TEST_F(ThemeTest, IniFileKeepsCommentsAndIgnoresCase)
{
    QTemporaryDir oDir;
    const QString cIni = oDir.filePath("a.ini");
    QFile f(cIni);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; temas del usuario\r\n[Themes]\r\n1=Mío\r\n\r\n[Mío]\r\nnClrPane = 12\r\nnClrText=abc\r\n");
    f.close();
    XVlmThemeManager* o = VLMTHEMEMANAGER();
    ASSERT_TRUE(o->LoadThemes(cIni));
    EXPECT_EQ(o->OriginalHash("mío")->get("nClrPane"), TVlmColor(12));
    EXPECT_EQ(o->OriginalHash("mío")->get("nClrText"), TVlmColor(0));  // not a number: 0
    o->AddTheme("Mío", TVlmThemeHash{{"nClrPane", 13}});
    ASSERT_TRUE(o->SaveThemes());
    TVlmIniFile oIni;
    ASSERT_TRUE(oIni.load(cIni));
    EXPECT_EQ(oIni.sections(), QStringList({"Themes", "Mío"}));
    EXPECT_EQ(oIni.value("MÍO", "nclrpane"), "13");
    QFile g(cIni);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_TRUE(g.readAll().startsWith("; temas del usuario\r\n"));
}

TEST_F(ThemeTest, FormsAreReThemedAndCanRefuse)
{
    XVlmThemeManager* o = VLMTHEMEMANAGER("Defecto");
    QWidget oMain;
    auto* pLabel = new TVlmLabel("Saldo", &oMain);
    auto* pComp = new TVlmComponent(&oMain);
    EXPECT_TRUE(o->IsForm(&oMain));
    EXPECT_FALSE(o->AddForm(&oMain));  // already registered

    o->SetTheme("NegroAzul");
    EXPECT_EQ(pComp->formColor("nClrPane"), TVlmColor(0x280000));
    EXPECT_EQ(pLabel->color("nClrPane"), TVlmColor(0x280000));  // transparent: the form's colour
    EXPECT_EQ(pLabel->color("nClrText"), TVlmColor(0xFFFFFF));
    EXPECT_TRUE(o->IsDarkTheme());
    EXPECT_TRUE(o->IsBkDark(pLabel));

    // The hook may change the form's colours; the controls take the theme.
    pComp->OnFormGetTheme = [](TVlmComponent*, QWidget*, TVlmThemeHash& h) -> std::optional<bool> {
        h.set("nClrPane", 0x0000FF);
        return std::nullopt;
    };
    o->SetTheme("VerdeLum");
    EXPECT_EQ(pComp->formColor("nClrPane"), TVlmColor(0x0000FF));
    EXPECT_EQ(pLabel->color("nClrText"), TVlmColor(0));

    // A form that refuses keeps its colours and its controls' through switches.
    pComp->OnFormGetTheme = [](TVlmComponent*, QWidget*, TVlmThemeHash&) -> std::optional<bool> { return false; };
    o->SetTheme("Bosque");
    EXPECT_EQ(pComp->formColor("nClrPane"), TVlmColor(0x0000FF));
    EXPECT_EQ(pLabel->color("nClrText"), TVlmColor(0));
    auto* pLate = new TVlmEdit(&oMain);  // created later in the refusing form: left alone
    EXPECT_FALSE(pLate->color("nClrPane").has_value());

    delete pComp;
    EXPECT_FALSE(o->IsForm(&oMain));
}

TEST_F(ThemeTest, ControlHookRefusesOrChangesTheTheme)
{
    XVlmThemeManager* o = VLMTHEMEMANAGER("VerdeLum");
    QWidget oForm;
    new TVlmComponent(&oForm);
    auto* pKeep = new TVlmButton("Aceptar", &oForm);
    auto* pRed = new TVlmButton("Cancelar", &oForm);
    pKeep->OnGetTheme = [](QWidget*, TVlmThemeHash&) -> std::optional<bool> { return false; };
    pRed->OnGetTheme = [](QWidget*, TVlmThemeHash& h) -> std::optional<bool> {
        h.set("nClrBtnPane", 0x0000FF);
        return true;
    };
    pRed->GetTheme();
    const TVlmColor nKept = pKeep->color("nClrPane");
    o->SetTheme("NegroAzul");
    EXPECT_EQ(pKeep->color("nClrPane"), nKept);
    EXPECT_EQ(pRed->color("nClrPane"), TVlmColor(0x0000FF));
    EXPECT_EQ(pRed->color("nClrText"), TVlmColor(0xFFFFFF));
}

TEST_F(ThemeTest, BackgroundComesFromTheNearestOpaqueAncestor)
{
    XVlmThemeManager* o = VLMTHEMEMANAGER("NegroAzul");
    QWidget oForm;
    new TVlmComponent(&oForm);
    auto* pFolder = new TVlmTabsFolder(&oForm);
    auto* pPage = pFolder->addPage("Datos");
    auto* pInner = new QWidget(pPage);  // a plain widget gives no colour
    auto* pLabel = new TVlmLabel("Cuenta", pInner);
    auto* pBevel = new TVlmBevel(pInner);
    EXPECT_EQ(o->BkColor(pInner), 0x342124);           // the page's container pane
    EXPECT_EQ(pLabel->color("nClrPane"), TVlmColor(0x342124));
    EXPECT_EQ(pBevel->color("nClrPane"), TVlmColor(VLM_WHITE - 0x342124));

    // A transparent page shows its folder; switching transparency re-themes
    // the control and what it holds at once.
    pPage->setTransparent(true);
    EXPECT_EQ(pPage->color("nClrPane"), TVlmColor(0x342124));
    pFolder->setTransparent(true);
    EXPECT_EQ(pFolder->color("nClrPane"), TVlmColor(0x280000));
    EXPECT_EQ(pPage->color("nClrPane"), TVlmColor(0x280000));
    EXPECT_EQ(pLabel->color("nClrPane"), TVlmColor(0x280000));
    pFolder->setTransparent(false);
    EXPECT_EQ(pFolder->color("nClrPane"), TVlmColor(0x342124));
    EXPECT_EQ(pLabel->color("nClrPane"), TVlmColor(0x342124));

    // Moved under another parent, a control takes its new background.
    QWidget oOther;
    new TVlmComponent(&oOther);
    auto* pLight = new TVlmPage(&oOther);
    pLight->setColor("nClrPane", 0xFFFFFF);
    pLabel->setParent(pLight);
    EXPECT_EQ(pLabel->color("nClrPane"), TVlmColor(0xFFFFFF));
}

TEST_F(ThemeTest, OnlyTheMainWindowChoosesTheTheme)
{
    XVlmThemeManager* o = VLMTHEMEMANAGER();
    QWidget oMain;
    new TVlmComponent(&oMain, "VerdeLum");  // top-level with a name: switches
    EXPECT_EQ(o->cTheme(), "VerdeLum");
    EXPECT_EQ(vlmMainForm(), &oMain);
    QWidget oDialog(&oMain, Qt::Dialog);
    auto* pComp = new TVlmComponent(&oDialog, "Bosque");  // an ordinary dialog: nothing changes
    EXPECT_EQ(o->cTheme(), "VerdeLum");
    pComp->SetTheme("Bosque");
    EXPECT_EQ(o->cTheme(), "VerdeLum");
    pComp->SetTheme("Bosque", true);
    EXPECT_EQ(o->cTheme(), "Bosque");
    EXPECT_TRUE(o->IsDarkTheme());
    EXPECT_EQ(pComp->aThemes(), QStringList({"Defecto", "NegroAzul", "VerdeLum", "Bosque"}));
}

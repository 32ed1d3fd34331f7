// Every image and every strings-table key that the shell and the quote list name must be
// in the bundle: the images at 1x and 2x, the texts in Chinese.
#include "platform/StringsTable.h"
#include "shell/kit/BundleImage.h"

#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvela {
namespace {

// Images named as they stand: title bar and logo, window buttons, the login window's close
// button, the price table's tab strip, the trade page's and chart pages' close button, the
// news screen's segments and page buttons, the toolbar's row arrows.
const std::vector<std::string> kImages = {"title_bar",
                                          "nuvela_soft",
                                          "w_min_normal",
                                          "w_min_press",
                                          "w_max_normal",
                                          "w_max_press",
                                          "w_close_normal",
                                          "w_close_press",
                                          "close_normal",
                                          "close_press",
                                          "baojia_tabs_noselected",
                                          "baojia_tabs_selected",
                                          "baojia_tabs_left",
                                          "baojia_tabs_right",
                                          "baojia_tabs_left_press",
                                          "baojia_tabs_right_press",
                                          "news_tab_background",
                                          "news_tab_b",
                                          "news_tab_b_sele",
                                          "news_button_b",
                                          "news_button_b_select",
                                          "up",
                                          "down"};

// Toolbar images get the "language" value of the strings table as a suffix.
const std::vector<std::string> kToolbarImages = {"back",   "news",       "price", "acm",   "kline",   "acc",
                                                 "detail", "statistics", "inout", "trade", "reflush", "sep"};

// Keys whose value is the name of an image (the login window's background and button).
const std::vector<std::string> kImageKeys = {"loginBgName", "loginNormal", "loginOver", "loginPress"};

// Keys of user-visible texts: login and update, toolbar tool tips and period words,
// data-detail tabs, title lines and columns, own-list editor, code selector, keyboard
// search, column chooser, price-table menu and own-list messages.
const std::vector<std::string> kTextKeys = {"lableAccount",
                                            "lableAccountTip",
                                            "lablePass",
                                            "lablePassTip",
                                            "checkRemember",
                                            "loginInfoTip",
                                            "loginFailedTip",
                                            "loginSucceedTip",
                                            "codeUpdateTip",
                                            "codeUpdateSucceedTip",
                                            "softUpdateTip",
                                            "softUpdateFinishedTip",
                                            "configMissingTip",
                                            "siteUnusableTip",
                                            "btBackEsc",
                                            "btNewsF7",
                                            "btQuotationF6",
                                            "btTrendF4",
                                            "btKLineF5",
                                            "btLightningMapF3",
                                            "btDataDetailF1",
                                            "btTransactionStatisticsF2",
                                            "btInternalAndExternalDiskMap",
                                            "btTransactionF8",
                                            "btReflush",
                                            "btPre",
                                            "btNext",
                                            "minute",
                                            "hour",
                                            "day",
                                            "week",
                                            "month",
                                            "quarter",
                                            "year",
                                            "timeLine",
                                            "typeSplit",
                                            "typeTime",
                                            "splitDetail",
                                            "timeTrendDetail",
                                            "minuteDetail",
                                            "dayDetail",
                                            "weekDetail",
                                            "monthDetail",
                                            "yearDetail",
                                            "time",
                                            "acceptPrice",
                                            "acceptVol",
                                            "avPrice",
                                            "openDisk",
                                            "lowest",
                                            "closeDisk",
                                            "idBuyPrice1",
                                            "idSellPrice1",
                                            "idBuyVol1",
                                            "idSellVol1",
                                            "idHoldVol",
                                            "idHighPrice",
                                            "idAcceptMoney",
                                            "allMarket",
                                            "idAlais",
                                            "idAlais2",
                                            "productName",
                                            "selfMarket",
                                            "blockSetViewTitle",
                                            "selectQuoter",
                                            "btUpTop",
                                            "btDownButtom",
                                            "btUp",
                                            "btDown",
                                            "lableSelfTip",
                                            "seachMarket",
                                            "seachViewTitle",
                                            "btCancel",
                                            "btOk",
                                            "seachViewOption",
                                            "seachTip",
                                            "setTitleViewTitle",
                                            "lableTip",
                                            "lableAllTitle",
                                            "lableShowTitle",
                                            "btSave",
                                            "actionSetTitle",
                                            "actionSetQuoter",
                                            "actionAddQuoter",
                                            "actionAddSelfQuoter",
                                            "toolBtAddSelf",
                                            "toolBtDelSelf",
                                            "msgAddExistSelf",
                                            "msgAddSelfSucceed"};

// True as soon as one character lies in the CJK Unified Ideographs block, so a text that mixes
// Latin letters or digits with Chinese passes. Empty text gives false, and so does text made only
// of Latin letters or of Chinese punctuation, which has its code points outside this range.
bool hasChinese(const QString& text) {
    // A QChar is one UTF-16 unit. Rarer ideographs beyond 0xFFFF arrive as two surrogate units,
    // which start at 0xD800 and so do not count here.
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
    return false;
}

// Both resolutions exist, load, and the 2x picture is exactly twice the 1x one.
void expectImage(const std::string& name) {
    const QString image = QString::fromStdString(name);
    // A failing ASSERT returns from this helper only, not from the test that called it, so the
    // calling loop goes on and one run reports the other broken images too. ASSERT also requires
    // the helper to return void.
    ASSERT_TRUE(BundleImage::exists(image, 1)) << name;
    ASSERT_TRUE(BundleImage::exists(image, 2)) << name << "@2x";
    // Both files are loaded by their own path, so each resolution is judged by itself and not by
    // whichever one a lookup by name would choose.
    const QPixmap single(BundleImage::path(image, 1));
    const QPixmap twice(BundleImage::path(image, 2));
    // Existence does not prove that a file can be decoded: QPixmap turns an unreadable picture
    // into a null pixmap. These two checks have to come before the size comparison, because two
    // null pixmaps are both 0 by 0, and 0 by 0 doubled is still 0 by 0, so the comparison would
    // pass.
    ASSERT_FALSE(single.isNull()) << name;
    ASSERT_FALSE(twice.isNull()) << name << "@2x";
    // size() counts device pixels whatever the pixmap's ratio is, so a 20 by 10 picture needs a 40
    // by 20 partner; 40 by 21 fails.
    EXPECT_EQ(twice.size(), single.size() * 2) << name;
    // Checks the lookup by name as well, since the pixmaps above were loaded directly from their
    // paths. The last test of the file shows that a failed lookup gives a null pixmap, which is
    // what lets this check find one.
    EXPECT_FALSE(BundleImage::named(image).isNull()) << name;
}

TEST(BundleResourcesTest, EveryNamedImageExists) {
    for (const std::string& name : kImages) expectImage(name);
}

TEST(BundleResourcesTest, EveryToolbarImageExistsInTheBundleLanguage) {
    // The suffix comes from the strings table at run time, so changing that value changes which
    // files this test demands: each toolbar name with the new value appended, at both resolutions.
    const std::string language = StringsTable::localized("language");
    // With an empty suffix the loop would look for the bare names, such as "back", and report
    // misleading failures. This ASSERT stands in the test body, so it ends the test before the
    // loop.
    ASSERT_FALSE(language.empty());
    for (const std::string& name : kToolbarImages) expectImage(name + language);
}

// Follows two steps: the key gives an image name from the strings table, and that name has to lead
// to pictures in both resolutions. A typing error in the table's value is caught here, though the
// key itself is present.
TEST(BundleResourcesTest, ImageKeysNameExistingImages) {
    for (const std::string& key : kImageKeys) {
        const std::string name = StringsTable::localized(key);
        // Reports the key, because expectImage only knows the image name it is given. A failure
        // here ends the whole test, so later keys are not looked at until this one has a value.
        ASSERT_FALSE(name.empty()) << key;
        expectImage(name);
    }
}

TEST(BundleResourcesTest, EveryTextKeyHasAChineseText) {
    for (const std::string& key : kTextKeys) {
        // lookup() returns an optional, which tells an absent key apart from a key whose text is
        // present but not Chinese; the two checks below report these cases separately.
        const std::optional<std::string> text = StringsTable::lookup(key);
        // Has to stay an ASSERT placed before the next check, which dereferences the optional. The
        // first absent key therefore ends the test.
        ASSERT_TRUE(text.has_value()) << key;
        // Only an EXPECT, so the loop continues and one run lists the untranslated texts together,
        // each with its key and the text found. An empty text fails here as well, since hasChinese
        // finds no character in it.
        EXPECT_TRUE(hasChinese(QString::fromStdString(*text))) << key << " = " << *text;
    }
}

// Fixes the failure result that expectImage relies on when it tests named() for null.
TEST(BundleResourcesTest, MissingImageIsANullPixmap) { EXPECT_TRUE(BundleImage::named("no_such_image").isNull()); }

}  // namespace
}  // namespace nuvela

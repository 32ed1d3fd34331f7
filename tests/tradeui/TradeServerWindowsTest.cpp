// The trade server list and the server editor, on the configured list in memory and its
// copy under "user_server".
#include "TradeUiFixture.h"

#include "trade/TradeData.h"
#include "tradeui/TradeEditServerWindowController.h"
#include "tradeui/TradeServerWindowController.h"
#include "tradeui/TradeText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace nuvela::test {
namespace {

// The five arguments have the same type, the port included, so a swapped pair still compiles: the
// order is name, address, port, type, protocol.
TradeSite site(const char* name, const char* ip, const char* port, const char* type, const char* protocol) {
    return TradeSite(std::string(name), std::string(ip), std::string(port), std::string(type), std::string(protocol));
}

// Checks two copies of the server list against each other: the configured one in memory, which the
// editor and the list window change, and the stored one under kUserServer. The tests read both to
// tell a change that was stored from one that stayed in memory. The windows run without a user:
// fields are set and the press methods called directly.
class TradeServerWindowsTest : public TradeUiFixture {
protected:
    void SetUp() override {
        TradeUiFixture::SetUp();
        // The three entries differ on purpose: 0 is an HTTP server on a port other than 8089, 1
        // has the type sq, and 2 has a type that the editor's box does not offer. Later indexes
        // and counts start from these three.
        useSites({site("主站", "127.0.0.1", "9004", "jsd", "http"), site("备站", "10.0.0.2", "9103", "sq", "tcp"),
                  site("他站", "trade.example-broker.cn", "9111", "zss4", "tcp")});
    }

    // Refers into the shared list, so use the result before that entry is deleted. at() throws on
    // an index past the end.
    static const TradeSite& configured(std::size_t index) { return *TradeSite::getInstance().array().at(index); }
    static std::size_t configuredCount() { return TradeSite::getInstance().array().size(); }
    // Gives nullopt when nothing is stored or the value has another type, which keeps "never
    // stored" apart from a stored empty list.
    static std::optional<std::vector<TradeSite>> storedServers() {
        const auto value = TradeData::getInstance().exportWithObjectForKey(TradeData::kUserServer);
        if (value && std::holds_alternative<std::vector<TradeSite>>(*value))
            return std::get<std::vector<TradeSite>>(*value);
        return std::nullopt;
    }
    static void type(TradeEditServerWindowController& editor, const char* name, const char* ip, const char* port) {
        editor.serverTextField()->setText(QString::fromUtf8(name));
        editor.ipTextField()->setText(QString::fromUtf8(ip));
        editor.portTextField()->setText(QString::fromUtf8(port));
    }
};

TEST_F(TradeServerWindowsTest, TheEditorRefusesAddressesAndPortsNoConnectionCouldUse) {
    struct Case {
        const char* ip;
        const char* port;
        const char* alertKey;
    };
    // Each case spoils one field and leaves the other valid, so the alert names the field at
    // fault. The ports show that the whole text must be a number from 1 to 65535: 70000 and 0 are
    // out of range, "8089abc" has a tail and " 8089" a leading blank.
    for (const Case& c : {Case{"a/b", "9000", "tradeIpInvalid"}, Case{"x@y", "9000", "tradeIpInvalid"},
                          Case{"", "9000", "tradeIpInvalid"}, Case{"127.0.0.1", "70000", "tradePortInvalid"},
                          Case{"127.0.0.1", "0", "tradePortInvalid"}, Case{"127.0.0.1", "8089abc", "tradePortInvalid"},
                          Case{"127.0.0.1", " 8089", "tradePortInvalid"}}) {
        // Both modes share the checks: a refused addition must leave the count at 3, and a refused
        // edit must leave entry 0 as it was.
        for (bool adding : {true, false}) {
            alerts.clear();
            TradeEditServerWindowController editor(0, adding);
            type(editor, "新站", c.ip, c.port);
            editor.pressOk();
            ASSERT_EQ(alerts.size(), 1u) << c.ip << " " << c.port;
            EXPECT_EQ(alerts[0].informative, TradeText::of(c.alertKey));
            EXPECT_FALSE(editor.changedList());
            EXPECT_NE(editor.result(), QDialog::Accepted);
            EXPECT_EQ(configuredCount(), 3u);
            EXPECT_EQ(configured(0).ip(), std::string("127.0.0.1"));
            EXPECT_EQ(configured(0).port(), std::string("9004"));
        }
    }
    EXPECT_FALSE(storedServers().has_value()) << "nothing refused was stored";
}

TEST_F(TradeServerWindowsTest, AnAddedServerTakesItsProtocolFromItsPortAndIsStored) {
    // Port 8089 gives http, the other two give tcp. Each pass appends one server, so the newest is
    // at count - 1 and the list ends at 3 + 3 = 6.
    for (const auto& [port, protocol] : {std::pair{"8089", "http"}, std::pair{"8090", "tcp"}, std::pair{"3698", "tcp"}}) {
        TradeEditServerWindowController editor(0, true);
        EXPECT_EQ(editor.portTextField()->text(), QString::fromLatin1(port == std::string("8089") ? "3698" : "3698"));
        EXPECT_EQ(editor.hbPortTextField()->text(), QStringLiteral("2002"));
        EXPECT_EQ(editor.jkComboBox()->currentIndex(), 0);
        editor.jkComboBox()->setCurrentIndex(1);
        type(editor, "新站", "broker-2.example.cn", port);
        editor.pressOk();
        EXPECT_TRUE(editor.changedList());
        EXPECT_EQ(configured(configuredCount() - 1).protocol(), std::string(protocol)) << port;
        EXPECT_EQ(configured(configuredCount() - 1).type(), std::string("hs"));
    }
    ASSERT_EQ(configuredCount(), 6u);
    const auto stored = storedServers();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 6u);
    // Index 3 is the first server added, right behind the three from SetUp.
    EXPECT_EQ((*stored)[3].port(), std::string("8089"));
    EXPECT_EQ((*stored)[3].protocol(), std::string("http"));
}

TEST_F(TradeServerWindowsTest, AnEditedServerKeepsItsProtocolAndTypeUnlessTheyAreChanged) {
    {
        // A bundled HTTP gateway on another port than 8089, renamed only: still HTTP.
        TradeEditServerWindowController editor(0, false);
        EXPECT_EQ(editor.jkComboBox()->currentIndex(), 0);
        EXPECT_EQ(editor.portTextField()->text(), QStringLiteral("9004"));
        editor.serverTextField()->setText(QStringLiteral("主站（改名）"));
        editor.pressOk();
        EXPECT_EQ(configured(0).name(), std::string("主站（改名）"));
        // Port 9004 would give tcp if the protocol were worked out again; it stays http because
        // the port was not touched.
        EXPECT_EQ(configured(0).protocol(), std::string("http"));
        EXPECT_EQ(configured(0).type(), std::string("jsd"));
    }
    {
        // Its port changed: the port decides again.
        TradeEditServerWindowController editor(0, false);
        editor.portTextField()->setText(QStringLiteral("9005"));
        editor.pressOk();
        EXPECT_EQ(configured(0).protocol(), std::string("tcp"));
    }
    {
        // An sq server confirmed unchanged stays sq.
        TradeEditServerWindowController editor(1, false);
        EXPECT_EQ(editor.jkComboBox()->currentText(), TradeText::of("tradeTypeSQ"));
        editor.pressOk();
        EXPECT_EQ(configured(1).type(), std::string("sq"));
        EXPECT_EQ(configured(1).protocol(), std::string("tcp"));
    }
    {
        // A type none of the four entries offers: nothing selected, and the type is kept.
        TradeEditServerWindowController editor(2, false);
        EXPECT_EQ(editor.jkComboBox()->currentIndex(), -1);
        // With index -1 there is no chosen type to write back, so OK has to leave the entry's own
        // type in place.
        editor.pressOk();
        EXPECT_EQ(configured(2).type(), std::string("zss4"));
        EXPECT_EQ(configured(2).ip(), std::string("trade.example-broker.cn"));
    }
    const auto stored = storedServers();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[0].port(), std::string("9005"));
}

TEST_F(TradeServerWindowsTest, TheListDeletesAndChoosesButDoesNothingWithoutASelection) {
    // The window gets a copy of entry 1, so its current site stays readable when entries are
    // deleted from the list.
    TradeServerWindowController list(std::make_shared<TradeSite>(configured(1)));
    EXPECT_EQ(list.ipComboBox()->count(), 3);
    EXPECT_EQ(list.ipComboBox()->currentIndex(), 1);

    list.ipComboBox()->setCurrentIndex(0);
    // The selection moves to the entry before the deleted one: deleting index 0 gives -1, which is
    // no selection, and deleting index 1 further down gives 0.
    list.pressDelete();
    EXPECT_EQ(configuredCount(), 2u);
    EXPECT_EQ(list.ipComboBox()->count(), 2);
    EXPECT_EQ(list.ipComboBox()->currentIndex(), -1) << "after deleting the first entry nothing is selected";

    // Nothing selected: delete, edit and OK do nothing.
    list.pressDelete();
    list.pressEdit();
    list.show();
    list.pressOk();
    EXPECT_EQ(configuredCount(), 2u);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.currentSite()->name(), std::string("备站"));
    // The first deletion has changed the list in memory, but nothing is stored until OK is pressed
    // with a server selected.
    EXPECT_FALSE(storedServers().has_value());

    list.ipComboBox()->setCurrentIndex(1);
    list.pressDelete();
    EXPECT_EQ(list.ipComboBox()->currentIndex(), 0);
    list.pressOk();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(list.currentSite()->name(), std::string("备站"));
    const auto stored = storedServers();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 1u);
}

TEST_F(TradeServerWindowsTest, CancelChoosesTheSelectedServerAndTheCloseBoxDoesNot) {
    TradeServerWindowController list(std::make_shared<TradeSite>(configured(0)));
    list.show();
    list.ipComboBox()->setCurrentIndex(2);
    // Closing the window leaves the current site alone even though entry 2 is selected. The box
    // keeps that selection while hidden, so the cancel after the next show picks entry 2, without
    // storing the list.
    list.close();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(list.currentSite()->name(), std::string("主站"));
    list.show();
    list.pressCancel();
    EXPECT_EQ(list.currentSite()->name(), std::string("他站"));
    EXPECT_FALSE(storedServers().has_value());
}

TEST_F(TradeServerWindowsTest, AddingRunsTheEditorAndACancelledEditorChangesNothing) {
    TradeServerWindowController list(std::make_shared<TradeSite>(configured(0)));
    // pressAdd runs the editor and returns when it closes, so the action on the editor is queued
    // first and fires while the editor is open.
    QTimer::singleShot(0, [&] { list.editController()->pressCancel(); });
    list.pressAdd();
    EXPECT_EQ(configuredCount(), 3u);
    EXPECT_EQ(list.ipComboBox()->count(), 3);

    QTimer::singleShot(0, [&] {
        TradeEditServerWindowController* editor = list.editController();
        type(*editor, "新站", "10.1.1.1", "8089");
        editor->pressOk();
    });
    list.pressAdd();
    ASSERT_EQ(configuredCount(), 4u);
    EXPECT_EQ(list.ipComboBox()->count(), 4);
    // The new server is appended behind the three others and becomes the selection, hence index 3.
    EXPECT_EQ(list.ipComboBox()->currentIndex(), 3);
    EXPECT_EQ(list.ipComboBox()->currentText(), QStringLiteral("新站"));
    EXPECT_EQ(configured(3).protocol(), std::string("http"));
}

}  // namespace
}  // namespace nuvela::test

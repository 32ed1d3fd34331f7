/*
 * Gives the dialog tests a private home folder, a loaded catalogue and a way to drive a dialog
 * whose runner blocks. The setup runs once per process and points HOME at the folder before the
 * data directory is made; SetUp() then resets the shared singletons and their files for each test.
 * A test arms whenWindowOpens() and calls the runner, whose event loop keeps a polling timer going
 * until the window shows and the test's action runs. The click helpers send mouse events to a
 * view's viewport.
 */
#include "DialogTestSupport.h"

#include "foundation/TableHeader.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace nuvela::test {

namespace {

// The sandbox lives as long as the process; the folder is removed at exit.
class SandboxHome {
public:
    SandboxHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nuvela-dialogs-XXXXXX").string();
        // mkdtemp() replaces the X's in the buffer it is given, so the real folder name is known
        // only after the call.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
        ::setenv("HOME", mPath.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mPath + "/.config").c_str(), 1);
    }
    ~SandboxHome() {
        // The error_code overload reports failure without throwing, which matters in a destructor
        // run at process exit.
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }

private:
    std::string mPath;
};

}  // namespace

void prepareSandboxOnce() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    // A function-local static is built when control first gets here, so HOME is already changed
    // when the lines below use the data folder.
    static SandboxHome home;
    APData& data = APData::getInstance();
    data.prepareDataDirectory();
    CodeTableV3::getInstance().load();
    TableHeader::getInstance().loadHeadersFile(data.nuvelaDir());
}

void DialogTest::SetUp() {
    prepareSandboxOnce();
    APData& data = APData::getInstance();
    data.arrayMyself().clear();
    data.codeSelectArray().clear();
    std::filesystem::remove(dataFile(APData::kMyselfFile));
    TableHeader& headers = TableHeader::getInstance();
    headers.setArrayShowHeaders(TableHeader::defaultShowHeader());
    std::filesystem::remove(headers.headersFilePath());
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test indexes into a
    // catalogue that failed to load.
    ASSERT_GE(markets().size(), 3u) << "the bundle's catalogue should have several markets";
}

void DialogTest::TearDown() {
    // A timer still waiting for its window is stopped so that it cannot act on the windows handled
    // below; it is null in tests that never armed one.
    if (mPoller) mPoller->stop();
    // A failed test may leave a dialog open; no window outlives its test.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) w->close();
    }
}

const std::vector<MarketPtr>& DialogTest::markets() { return CodeTableV3::getInstance().codeTableArray(); }

const std::vector<ProductPtr>& DialogTest::productsOf(int marketRow) {
    return markets().at(static_cast<std::size_t>(marketRow))->productCodeArray();
}

std::string DialogTest::dataFile(const std::string& name) { return APData::getInstance().nuvelaDir() + "/" + name; }

std::string DialogTest::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads the same as an empty one.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void DialogTest::whenWindowOpens(const char* objectName, std::function<void(QWidget&)> inDialog) {
    mOpened = false;
    // Arming again replaces the earlier timer and its connection, so one test can run several
    // dialogs in turn.
    mPoller = std::make_unique<QTimer>();
    mPoller->setInterval(5);
    const QString name = QString::fromLatin1(objectName);
    QObject::connect(mPoller.get(), &QTimer::timeout, [this, name, inDialog] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible()) {
                // Stopped before the action runs, because the action may process events and a
                // further timeout would start it a second time.
                mPoller->stop();
                mOpened = true;
                inDialog(*w);
                return;
            }
        }
    });
    mPoller->start();
}

void doubleClickRow(QAbstractItemView& view, int row) {
    view.scrollTo(view.model()->index(row, 0));
    const QRect cell = view.visualRect(view.model()->index(row, 0));
    // A fatal assertion leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(cell.isValid()) << "row " << row << " is not shown";
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell.center());
}

void clickRow(QAbstractItemView& view, int row, Qt::KeyboardModifiers modifiers) {
    view.scrollTo(view.model()->index(row, 0));
    const QRect cell = view.visualRect(view.model()->index(row, 0));
    ASSERT_TRUE(cell.isValid()) << "row " << row << " is not shown";
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, cell.center());
}

std::vector<std::string> aliasesOf(const std::vector<ProductPtr>& products) {
    std::vector<std::string> aliases;
    // A null product becomes a visible placeholder, so the positions of the others stay
    // comparable.
    for (const ProductPtr& product : products) aliases.push_back(product ? product->Alias() : "<none>");
    return aliases;
}

}  // namespace nuvela::test

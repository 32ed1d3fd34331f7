/*
 * Lays out a fixed-size window of sample widgets: title strip, buttons in different states, a
 * form, a progress indicator and a quote table with tabs below it. The constructor makes the
 * window and its content view, then runs the build methods, which place everything at fixed pixel
 * positions. Each widget goes into one owning list, and that list must hold parents before
 * children because the destructor empties it from the back. The quote table reads its rows from
 * the sample model, which the gallery object itself holds.
 */
#include "GalleryWindow.h"

#include "shell/kit/APButton.h"
#include "shell/kit/APCheckButton.h"
#include "shell/kit/APFont.h"
#include "shell/kit/APImageView.h"
#include "shell/kit/APLabel.h"
#include "shell/kit/APProgressIndicator.h"
#include "shell/kit/APTableHeaderView.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/APView.h"
#include "shell/kit/APWindow.h"
#include "shell/kit/BundleImage.h"
#include "shell/kit/CocoaColor.h"
#include "shell/kit/TableFontAndColor.h"
#include "shell/kit/TabsView.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLineEdit>

namespace nuvela::gallery {

namespace {
const QColor kWindowColor(0x10, 0x13, 0x17);
const QColor kFormColor(0xe4, 0xe7, 0xeb);
}  // namespace

GalleryWindow::GalleryWindow(const QPoint& position)
    : mWindow(std::make_unique<APWindow>(QRect(position, QSize(kWidth, kHeight)), APWindow::kBorderless)) {
    mWindow->setWindowTitle("nuvela 控件一览");
    // Same height as the title image, so the strip that drags the window and the picture cover the
    // same 64 pixels.
    mWindow->setDragStripHeight(64);
    mContent = std::make_unique<APView>(QRect(0, 0, kWidth, kHeight), mWindow.get());
    mContent->setBackgroundColor(kWindowColor);
    buildTitleStrip();
    buildButtonStates();
    buildForm();
    buildQuoteTable();
    addLabel(QRect(560, 90, 400, 20), "提示窗口（不取得键盘焦点，各自倒计时）", CocoaColor::grayColor());
}

// A Qt parent deletes the children it still has. If the form's band went before its labels and
// fields, they would be deleted once by the band and again by their owning pointers. Popping from
// the back avoids this, because the band was added first.
GalleryWindow::~GalleryWindow() {
    // Children first, while their parents still exist.
    while (!mWidgets.empty()) mWidgets.pop_back();
}

APLabel& GalleryWindow::addLabel(const QRect& frame, const QString& text, const QColor& color) {
    auto label = std::make_unique<APLabel>(frame, mContent.get());
    label->setText(text);
    label->setTextColor(color);
    // Taken before the pointer moves into the list. It stays valid while the list grows, since
    // only the pointers are moved and the label stays where it is.
    APLabel& result = *label;
    mWidgets.push_back(std::move(label));
    return result;
}

APButton& GalleryWindow::addButton(const QPoint& point, const QString& image) {
    auto button = std::make_unique<APButton>(point, BundleImage::named(image), mContent.get());
    APButton& result = *button;
    mWidgets.push_back(std::move(button));
    return result;
}

void GalleryWindow::buildTitleStrip() {
    // Created before the logo and the buttons because Qt stacks later siblings on top; made after
    // them, the picture would cover them.
    auto title = std::make_unique<APImageView>(QRect(0, 0, kWidth, 64), mContent.get());
    title->setImage(APView::transformImage(BundleImage::named("title_bar"), QSize(kWidth, 64)));
    mWidgets.push_back(std::move(title));
    const QPixmap logo = BundleImage::named("nuvela_soft");
    auto logoView =
        std::make_unique<APImageView>(QRect(QPoint(10, 10), logo.deviceIndependentSize().toSize()), mContent.get());
    logoView->setImage(logo);
    // right() is the last pixel inside the rectangle, hence the + 1. A logo 100 wide at x 10 has
    // right() 109, so the toolbar starts at 160, 50 pixels past the logo's edge.
    const int toolbarX = logoView->geometry().right() + 1 + 50;
    mWidgets.push_back(std::move(logoView));

    int x = toolbarX;
    for (const char* name : {"backHans", "newsHans", "priceHans", "acmHans", "klineHans", "accHans", "detailHans",
                             "statisticsHans", "inoutHans", "tradeHans", "reflushHans", "sepHans", "up", "down"}) {
        APButton& button = addButton(QPoint(x, 40), name);
        x += button.width() + 5;
    }
    // The width without the screen's pixel ratio, as widget positions need it. The minimise
    // image's width serves for all three buttons.
    const int w = BundleImage::named("w_min_normal").deviceIndependentSize().toSize().width();
    // Room for three buttons, each followed by a gap of 10. With w = 20 they start at 890, 920 and
    // 950, and the last ends at 970, 10 short of the window's edge.
    int wx = kWidth - 3 * w - 30;
    for (const auto& [normal, pressed] :
         {std::pair{"w_min_normal", "w_min_press"}, std::pair{"w_max_normal", "w_max_press"},
          std::pair{"w_close_normal", "w_close_press"}}) {
        APButton& button = addButton(QPoint(wx, 10), normal);
        button.setMouseDownImage(BundleImage::named(pressed));
        wx += w + 10;
    }
}

// The login button three times: as it rests, under the pointer and held down.
void GalleryWindow::buildButtonStates() {
    addLabel(QRect(20, 80, 400, 20), "图片按钮：常态 / 悬停 / 按下", CocoaColor::whiteColor());
    const char* captions[] = {"常态", "悬停", "按下"};
    for (int i = 0; i < 3; ++i) {
        APButton& button = addButton(QPoint(20 + i * 100, 108), "login_normal");
        button.setMouseEnteredImage(BundleImage::named("login_over"));
        button.setMouseDownImage(BundleImage::named("login_press"));
        if (i == 1) {
            // No pointer is really over the button, so an enter event is made up. sendEvent
            // delivers it before returning and does not take ownership, so a local event will do.
            // The hover image is set beforehand so that it is there when the event arrives.
            QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
            QCoreApplication::sendEvent(&button, &enter);
        }
        if (i == 2) button.setDown(true);
        addLabel(QRect(20 + i * 100, 138, 80, 18), captions[i], CocoaColor::lightGrayColor())
            .setTextSide(APLabel::kCenter);
    }
    APButton& close = addButton(QPoint(330, 111), "close_normal");
    close.setMouseDownImage(BundleImage::named("close_press"));
    close.setDown(true);
    addLabel(QRect(305, 138, 70, 18), "关闭按下", CocoaColor::lightGrayColor()).setTextSide(APLabel::kCenter);
}

void GalleryWindow::buildForm() {
    auto band = std::make_unique<APView>(QRect(20, 168, 500, 48), mContent.get());
    band->setBackgroundColor(kFormColor);
    // The plain pointer stays usable after the band moves into the list. The band has to be listed
    // here, ahead of its children, for the destructor's order to hold.
    APView* form = band.get();
    mWidgets.push_back(std::move(band));
    // From here positions are relative to the band: y 14 is 182 in the content view. Labels and
    // fields of height 20 at 14 and the check box of height 30 at 9 all centre on 24, the middle
    // of the 48 high band.
    auto account = std::make_unique<APLabel>(QRect(0, 14, 40, 20), form);
    account->setText("账号");
    account->setTextSide(APLabel::kRight);
    auto user = std::make_unique<QLineEdit>(form);
    user->setGeometry(50, 14, 100, 20);
    user->setPlaceholderText("请输入账号");
    auto passwordLabel = std::make_unique<APLabel>(QRect(160, 14, 40, 20), form);
    passwordLabel->setText("密码");
    passwordLabel->setTextSide(APLabel::kRight);
    auto password = std::make_unique<QLineEdit>(form);
    password->setGeometry(210, 14, 100, 20);
    password->setEchoMode(QLineEdit::Password);
    password->setText("739164");
    auto remember = std::make_unique<APCheckButton>(QRect(330, 9, 100, 30), form);
    remember->setText("记住密码");
    remember->setChecked(true);
    mWidgets.push_back(std::move(account));
    mWidgets.push_back(std::move(user));
    mWidgets.push_back(std::move(passwordLabel));
    mWidgets.push_back(std::move(password));
    mWidgets.push_back(std::move(remember));

    auto indicator = std::make_unique<APProgressIndicator>(QRect(20, 228, 300, 30), "正在更新码表……", mContent.get());
    indicator->setBGColor(true);
    indicator->start();
    mWidgets.push_back(std::move(indicator));
}

void GalleryWindow::buildQuoteTable() {
    const TableFontAndColor& colors = TableFontAndColor::share();
    auto table = std::make_unique<APTableView>(QRect(20, 300, kWidth - 40, 245), mContent.get());
    // The view does not own the model. mModel is declared before the widgets and so outlives the
    // table. The model must be set before the column widths, as the header ignores widths for
    // columns it does not have yet.
    table->setModel(&mModel);
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, colors.backgroundColor());
    palette.setColor(QPalette::Window, colors.backgroundColor());
    palette.setColor(QPalette::Highlight, CocoaColor::darkGrayColor());
    table->setPalette(palette);
    // Rows and header are 25 high each: eight quotes and the header take 225 of the table's 245
    // pixels.
    table->verticalHeader()->setDefaultSectionSize(25);
    table->horizontalHeader()->setFixedHeight(25);
    for (int column = 0; column < mModel.columnCount(); ++column) {
        APTableHeaderCell cell(mModel.titles()[column]);
        cell.setTextColor(colors.generalColor());
        cell.setFont(colors.tableFont());
        cell.setAlignment(column == 0 ? Qt::AlignLeft : Qt::AlignRight);
        table->headerView()->setHeaderCell(column, cell);
        // One column of 200 and five of 140 make 900, which fits the table's width of 940.
        table->setColumnWidth(column, column == 0 ? 200 : 140);
    }
    // Rows count from 0, so this is 铁矿石2405, whose price is unchanged; it shows the highlight
    // colour set above.
    table->selectRow(2);
    mWidgets.push_back(std::move(table));

    const QStringList markets{"自选",   "上期所",  "大商所",  "郑商所", "中金所", "能源中心",
                              "广期所", "上证A股", "深证A股", "创业板", "科创板"};
    // Starts at y 545, exactly where the table ends (300 + 245).
    auto tabs = std::make_unique<TabsView>(QRect(20, 545, kWidth - 40, 20), markets, mContent.get());
    tabs->setSelected(2);
    mWidgets.push_back(std::move(tabs));
}

}  // namespace nuvela::gallery

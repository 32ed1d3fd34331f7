/*
 * Builds one text view and one spinner and reuses them for each article. showLoading puts the
 * headline in both title and text, starts the spinner and shows the panel; showText later stops
 * the spinner and replaces the text. Hiding the panel stops the spinner too, and showText never
 * calls show, so a text that arrives after the user closed the panel does not reopen it. Both
 * calls must come on the GUI thread.
 */
#include "panels/NewsArticlePanel.h"

#include "panels/NewsProgressIndicator.h"
#include "platform/MainThread.h"
#include "shell/kit/APFont.h"
#include "shell/kit/CocoaColor.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

namespace nuvela {

namespace {

constexpr int kSpinnerSize = 50;
constexpr int kTextSize = 16;
constexpr int kTextMargin = 12;

}  // namespace

NewsArticlePanel::NewsArticlePanel(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mText(new QPlainTextEdit(this)),
      mSpinner(new NewsProgressIndicator(QRect(200, 200, kSpinnerSize, kSpinnerSize), this)) {
    setObjectName(QStringLiteral("NewsArticlePanel"));
    const QColor background = CocoaColor::deviceRGB(0.1, 0.1, 0.1);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::Base, background);
    colours.setColor(QPalette::Text, CocoaColor::orangeColor());
    setPalette(colours);
    setAutoFillBackground(true);

    mText->setReadOnly(true);
    mText->setFont(APFont::defaultFont(kTextSize));
    mText->setFrameShape(QFrame::NoFrame);
    // The text view gets its own palette before the Window colour changes below, so the panel's
    // later grey does not reach it.
    mText->setPalette(colours);
    mText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mText->document()->setDocumentMargin(kTextMargin);
    // A hairline round the text keeps the panel apart from the page of the same colour
    // behind it, also where no window frame is drawn.
    colours.setColor(QPalette::Window, CocoaColor::darkGrayColor());
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    // The one-pixel margin leaves the panel's own Window colour visible round the text view, which
    // forms the hairline.
    layout->setContentsMargins(1, 1, 1, 1);
    // The spinner stays out of the layout so that it can float over the text; showLoading
    // therefore places it by hand.
    layout->addWidget(mText);

    mSpinner->setColor(CocoaColor::whiteColor());
    mSpinner->setDisplayedWhenStopped(false);
    mSpinner->stopAnimation();
    mSpinner->hide();

    resize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect display = screen->geometry();
        // Adding the display's origin keeps the panel on a primary screen that does not start at
        // 0, 0. A 1920 by 1080 screen at the origin gives 710, 340.
        move(display.x() + (display.width() - kWidth) / 2, display.y() + (display.height() - kHeight) / 2);
        // The available area leaves out space the desktop reserves, such as a taskbar, and a
        // smaller one shrinks the panel below its nominal size.
        setMaximumSize(screen->availableGeometry().size());
    }
}

void NewsArticlePanel::showLoading(const QString& headline) {
    assertGuiThread();
    // Centred on the panel's present size, so a panel the user resized is centred again.
    mSpinner->move(width() / 2 - mSpinner->width() / 2, height() / 2 - mSpinner->height() / 2);
    // Raised above the text view, which fills the panel and would otherwise be able to cover it.
    mSpinner->raise();
    mSpinner->startAnimation();
    setWindowTitle(headline);
    mText->setPlainText(headline);
    show();
}

void NewsArticlePanel::hideEvent(QHideEvent* event) {
    // A closed panel turns nothing; the next article starts the spinner again.
    mSpinner->actuallyStopAnimation();
    QWidget::hideEvent(event);
}

void NewsArticlePanel::showText(const QString& text) {
    assertGuiThread();
    mSpinner->stopAnimation();
    // Set as plain text, so markup in an article appears as literal characters.
    mText->setPlainText(text);
}

QString NewsArticlePanel::text() const { return mText->toPlainText(); }

}  // namespace nuvela

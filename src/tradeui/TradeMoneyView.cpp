/*
 * Shows the funds as labels that are built anew for each answer. makeQuery takes the login's user
 * and password from TradeData; takeAnswer puts an empty panel in place of the old one, and
 * initLabel then fills it. The constructor makes the first panel and replaceBox leaves a new one
 * behind, so the other methods use mBox unchecked.
 */
#include "tradeui/TradeMoneyView.h"

#include "shell/kit/APSpinner.h"
#include "trade/TFindMoney.h"
#include "trade/TradeData.h"
#include "tradeui/TradeText.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace nuvela {

TradeMoneyView::Box::Box(QWidget* parent) : QWidget(parent) {}

void TradeMoneyView::Box::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
}

TradeMoneyView::TradeMoneyView(const QRect& frame, QWidget* parent) : TradeQueryTab(frame, parent) { replaceBox(); }

void TradeMoneyView::replaceBox() {
    delete mBox;  // its labels go with it
    mBox = new Box(this);
    // The height runs from kBoxY to the bottom edge; a view 6 pixels high gives 0, not -4.
    mBox->setGeometry(kBoxX, kBoxY, kBoxWidth, std::max(0, height() - kBoxY));
    mBox->show();
    placeSpinner();
}

void TradeMoneyView::resizeEvent(QResizeEvent* event) {
    TradeQueryTab::resizeEvent(event);
    mBox->resize(mBox->width(), std::max(0, height() - kBoxY));
}

QString TradeMoneyView::leftOutText() const { return TradeText::of("rowsLeftOut"); }

std::shared_ptr<TradeTableQuery> TradeMoneyView::makeQuery() {
    const TradeData& state = TradeData::getInstance();
    auto query = std::make_shared<TFindMoney>();
    query->setReqUser(state.tradeUser());
    query->setReqPassword(state.tradePassword());
    return query;
}

void TradeMoneyView::takeAnswer(TradeTableQuery& answered) {
    replaceBox();
    initLabel(answered.respData().value_or(TradeReplyTable{}));
    mIsReload = true;
}

void TradeMoneyView::initLabel(const TradeReplyTable& table) {
    if (table.empty()) return;
    const TradeReplyRow& titles = table[0];
    const TradeReplyRow noValues;
    // values is a reference, so the empty row has to be a named object that outlives the loop.
    const TradeReplyRow& values = table.size() > 1 ? table[1] : noValues;
    QFont font = this->font();
    font.setPixelSize(kFontSize);
    std::vector<QLabel*> labels;
    int cellWidth = kLabelWidth;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // A row written "a;b;|" ends in an empty cell, which titles nothing.
        if (i + 1 == titles.size() && titles[i].empty()) break;
        const std::string title(titles[i]);
        const std::string value(i < values.size() ? values[i] : std::string_view());
        auto* label = new QLabel(mBox);
        label->setTextFormat(Qt::PlainText);
        label->setText(QString::fromStdString(title) + QLatin1Char(':') + QString::fromStdString(value));
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
        // All cells take the widest label's width, so placing waits for a second loop: a label
        // that needs 230 pixels makes the cells 240 wide.
        cellWidth = std::max(cellWidth, label->sizeHint().width() + kLabelGap);
        labels.push_back(label);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int index = static_cast<int>(i);
        labels[i]->setGeometry(cellWidth * (index % kPerLine) + kLabelInset, kLabelHeight * (index / kPerLine),
                               cellWidth, kLabelHeight);
        labels[i]->show();
    }
    const int perLine = std::min<int>(kPerLine, static_cast<int>(labels.size()));
    // Five cells of 240 need 10 + 1200 = 1210 pixels and widen the panel; three need 730 and leave
    // it at kBoxWidth.
    mBox->resize(std::max(kBoxWidth, kLabelInset + cellWidth * perLine), mBox->height());
    mBox->update();
}

void TradeMoneyView::clearForNewLogin() {
    TradeQueryTab::clearForNewLogin();
    replaceBox();
}

}  // namespace nuvela

#pragma once
// The funds tab: the account's funds as a grid of "title:value" labels on a white panel,
// five to a line, from the reply's title row and value row. Each answer replaces the whole
// grid; a failed one leaves the grid shown. A title without a value shows an empty value.
// The grid's cells are as wide as its widest label needs (at least kLabelWidth), and the
// panel as wide as the grid, so no amount is cut. No table, no menu.
#include "trade/TradeReplyTable.h"
#include "tradeui/TradeQueryTab.h"

#include <QWidget>

namespace nuvela {

class TradeMoneyView : public TradeQueryTab {
    Q_OBJECT
public:
    static constexpr int kPerLine = 5;
    static constexpr int kLabelWidth = 205;
    static constexpr int kLabelHeight = 30;
    static constexpr int kBoxX = 30;
    static constexpr int kBoxY = 10;
    static constexpr int kBoxWidth = 1000;
    static constexpr int kFontSize = 15;
    static constexpr int kLabelInset = 10;  // the grid's left edge in the panel
    static constexpr int kLabelGap = 10;    // free room right of the widest label

    // The white panel the labels sit on.
    class Box : public QWidget {
    public:
        explicit Box(QWidget* parent);

    protected:
        void paintEvent(QPaintEvent* event) override;
    };

    TradeMoneyView(const QRect& frame, QWidget* parent = nullptr);

    Box* box() const { return mBox; }
    void clearForNewLogin() override;

protected:
    // The funds are shown in the reply's order: an answer over the cap keeps its first rows.
    QString leftOutText() const override;
    std::shared_ptr<TradeTableQuery> makeQuery() override;
    void takeAnswer(TradeTableQuery& answered) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void replaceBox();
    void initLabel(const TradeReplyTable& table);

    Box* mBox = nullptr;
};

}  // namespace nuvela

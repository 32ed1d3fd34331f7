#pragma once
// The query container of the trade panel: the frame that holds the open orders, deals,
// positions, history and funds tabs. It is an empty frame until those tabs are built;
// the panel already places it and asks it to query (netRequest) and redraw (reLoadData)
// after a login.
#include <QWidget>

namespace nuvela {

class TradeFindView : public QWidget {
    Q_OBJECT
public:
    explicit TradeFindView(const QRect& frame, QWidget* parent = nullptr);

    // Sends the query of the tab shown (none while the container has no tabs).
    virtual void netRequest() {}
    // Shows the last answers again.
    virtual void reLoadData() {}
};

}  // namespace nuvela

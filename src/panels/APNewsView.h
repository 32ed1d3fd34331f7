#pragma once
// The news page (view id 5): hosts the news screen over its whole frame and asks the
// all-news list once when it is made. It takes no page actions and no routed quote
// events: the screen's list arrives on a client of its own.
#include "shell/kit/APView.h"

namespace nuvela {

class NewsView;

class APNewsView : public APView {
    Q_OBJECT
public:
    explicit APNewsView(const QRect& frame, QWidget* parent = nullptr);
    ~APNewsView() override;

    NewsView* newsView() const { return mNewsView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    NewsView* mNewsView;  // child
};

}  // namespace nuvela

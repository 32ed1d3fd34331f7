/*
 * The news screen is a child at the page's own origin, asks for its list during construction, and
 * is refitted after the base class on each resize.
 */
#include "panels/APNewsView.h"

#include "panels/NewsView.h"

#include <QResizeEvent>

namespace nuvela {

APNewsView::APNewsView(const QRect& frame, QWidget* parent)
    : APView(frame, parent), mNewsView(new NewsView(QRect(0, 0, frame.width(), frame.height()), this)) {
    mNewsView->requestNewsTable();
}

APNewsView::~APNewsView() = default;

void APNewsView::resizeEvent(QResizeEvent* event) {
    APView::resizeEvent(event);
    mNewsView->setGeometry(0, 0, width(), height());
}

}  // namespace nuvela

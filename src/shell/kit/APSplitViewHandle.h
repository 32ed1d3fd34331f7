#pragma once
// The divider of an APSplitView: painted in the split view's background colour only.
#include <QSplitterHandle>

namespace nuvela {

class APSplitView;

class APSplitViewHandle : public QSplitterHandle {
    Q_OBJECT
public:
    APSplitViewHandle(Qt::Orientation orientation, APSplitView* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    APSplitView* mSplitView;
};

}  // namespace nuvela

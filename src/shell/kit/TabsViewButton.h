#pragma once
// One tab of a TabsView: its picture (the selected one while selected) stretched over the
// whole button, the title centred over it.
#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPixmap>

namespace nuvela {

class TabsViewButton : public QAbstractButton {
    Q_OBJECT
public:
    TabsViewButton(int tag, const QString& title, QWidget* parent);

    int tag() const { return mTag; }
    void setImages(const QPixmap& image, const QPixmap& alternateImage);
    void setTitleLook(const QFont& font, const QColor& color);
    bool isSelectedTab() const { return mSelected; }
    void setSelectedTab(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int mTag;
    QPixmap mImage;
    QPixmap mAlternateImage;
    QColor mTitleColor = Qt::white;
    bool mSelected = false;
};

}  // namespace nuvela

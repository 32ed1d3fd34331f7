#pragma once
// One frameless window showing the kit: the title strip with its toolbar and window
// buttons, an image button in its three states, a login-style form with a check box, the
// progress indicator, a quote table with red, green and white prices on black, and the
// market tab strip under it. The toast is shown by the program over its right half.
#include "QuoteSampleModel.h"

#include <QPoint>
#include <QPixmap>

#include <memory>
#include <vector>

class QLineEdit;
class QWidget;

namespace nuvela {
class APButton;
class APCheckButton;
class APImageView;
class APLabel;
class APProgressIndicator;
class APTableView;
class APView;
class APWindow;
class TabsView;
}  // namespace nuvela

namespace nuvela::gallery {

class GalleryWindow {
public:
    static constexpr int kWidth = 980;
    static constexpr int kHeight = 600;
    // Where the toast should land, in window coordinates: the free space at the top right.
    static constexpr QPoint kToastSpot{735, 190};

    explicit GalleryWindow(const QPoint& position);
    ~GalleryWindow();

    APWindow& window() const { return *mWindow; }

private:
    void buildTitleStrip();
    void buildButtonStates();
    void buildForm();
    void buildQuoteTable();
    APLabel& addLabel(const QRect& frame, const QString& text, const QColor& color);
    APButton& addButton(const QPoint& point, const QString& image);

    QuoteSampleModel mModel;
    std::unique_ptr<APWindow> mWindow;
    std::unique_ptr<APView> mContent;
    std::vector<std::unique_ptr<QWidget>> mWidgets;  // everything else, parents before children
};

}  // namespace nuvela::gallery

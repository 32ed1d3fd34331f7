#pragma once
// Stand-ins for the pages that are not built yet: a black page showing its name in the
// middle. They already have the interface the view manager drives (frame at creation,
// quote events, page actions), and a page remembers the last action it was sent so that
// the routing can be seen. Header only, so that every page folder can use them without
// linking the shell; each real page replaces its stand-in.
#include "platform/StringsTable.h"
#include "quote/Vesk3EventListener.h"
#include "shell/MainWindowActionDelegate.h"
#include "shell/kit/APLabel.h"
#include "shell/kit/APView.h"

#include <QVBoxLayout>

#include <cstdint>
#include <memory>

namespace nuvela {

// The name a stand-in shows, from the strings table.
inline QString pageTitle(const char* key) { return QString::fromStdString(StringsTable::localized(key)); }

// A page that shows its name and ignores quote events.
class PlaceholderView : public APView, public Vesk3EventListener {
public:
    PlaceholderView(const QString& name, const QRect& frame, QWidget* parent)
        : APView(frame, parent), mName(new APLabel(this)) {
        setBackgroundColor(QColor(Qt::black));
        mName->setText(name);
        mName->setTextColor(Qt::lightGray);
        mName->setTextSide(APLabel::kCenter);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(mName);
    }
    QString pageName() const { return mName->text(); }
    // Quote events reach the page on screen on the GUI thread; a stand-in has no use for them.
    void onEvent(std::shared_ptr<Vesk3Event>) override {}

private:
    APLabel* mName;  // owned by this widget
};

// A stand-in page that takes page actions.
class PlaceholderPage : public PlaceholderView, public MainWindowActionDelegate {
public:
    using PlaceholderView::PlaceholderView;

    void actionPerformed(int32_t action, const MainWindowActionObject&,
                         const MainWindowActionObject& object2) override {
        ++mActionCount;
        mLastAction = action;
        const ProductPtr* product = std::get_if<ProductPtr>(&object2);
        mLastProduct = product ? *product : nullptr;
    }
    int actionCount() const { return mActionCount; }
    int32_t lastAction() const { return mLastAction; }  // 0 before the first
    const ProductPtr& lastProduct() const { return mLastProduct; }

private:
    int mActionCount = 0;
    int32_t mLastAction = 0;
    ProductPtr mLastProduct;
};

}  // namespace nuvela

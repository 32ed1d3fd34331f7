#include "tradeui/TradeAlert.h"

#include "tradeui/TradeText.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace nuvela {

namespace {

TradeAlert::Presenter& presenterSlot() {
    static TradeAlert::Presenter presenter;
    return presenter;
}

}  // namespace

void TradeAlert::inform(QWidget* parent, const QString& informative) {
    present(parent, {TradeText::of("infoTip"), informative, false});
}

bool TradeAlert::ask(QWidget* parent, const QString& informative) {
    return present(parent, {TradeText::of("infoTip"), informative, true});
}

std::unique_ptr<QMessageBox> TradeAlert::makeBox(QWidget* parent, const TradeAlertContent& content) {
    auto box = std::make_unique<QMessageBox>(content.question ? QMessageBox::Question : QMessageBox::Information,
                                             content.message, content.message, QMessageBox::NoButton, nullptr);
    // Not a child of the opener: a window that goes away while the alert runs must not
    // take the box with it. It still opens over the opener's window.
    if (parent && parent->window() && parent->window()->isVisible()) {
        box->adjustSize();
        box->move(parent->window()->frameGeometry().center() - box->rect().center());
    }
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(content.informative);
    // The informative label may follow rich-text detection of its own: pin it to plain text.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    if (content.question) {
        box->addButton(QStringLiteral("YES"), QMessageBox::YesRole);
        box->setDefaultButton(box->addButton(QStringLiteral("NO"), QMessageBox::NoRole));
    } else {
        box->setDefaultButton(box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    }
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void TradeAlert::setPresenter(Presenter presenter) { presenterSlot() = std::move(presenter); }

bool TradeAlert::present(QWidget* parent, const TradeAlertContent& content) {
    if (presenterSlot()) return presenterSlot()(content);
    const std::unique_ptr<QMessageBox> box = makeBox(parent, content);
    box->exec();
    const auto* clicked = box->clickedButton();
    return clicked && box->buttonRole(const_cast<QAbstractButton*>(clicked)) == QMessageBox::YesRole;
}

}  // namespace nuvela

#include "NumberField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

#include "main/dialogs/DialogConventions.h"
#include "platform/ui/MessageBox.h"

namespace vantry {

namespace {

// Set while a check hands the focus back to its entry: the entry the focus leaves then was
// not left by the user, and is not checked (two entries with letters would otherwise report
// each other for ever, each taking the focus back from the other).
bool returningFocus = false;

class NumberFieldCheck : public QObject {
  public:
    NumberFieldCheck(QLineEdit* edit, const QString& fieldName, NumberKind kind)
        : QObject(edit), edit_(edit), fieldName_(fieldName), kind_(kind) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Not while the edit is being destroyed (it loses the focus then, and is no edit any
        // more). The checker is the edit's child, so a check still to come dies with it.
        if (event->type() == QEvent::FocusOut && !checking_ && !returningFocus &&
            watched == edit_ && qobject_cast<QLineEdit*>(watched)) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool withinWindow =
                reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason ||
                reason == Qt::OtherFocusReason;
            QWidget* next = QApplication::focusWidget();
            if (withinWindow && next && next != edit_ && !qobject_cast<QAbstractButton*>(next) &&
                next->window() == edit_->window()) {
                // After the focus has moved: a box opened while Qt moves the focus would
                // leave it half moved.
                QTimer::singleShot(0, this, [this] { check(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void check() {
        const QString message = NumberFieldMessage(fieldName_, edit_->text(), kind_);
        if (message.isEmpty() || !edit_->isVisible())
            return;
        checking_ = true;
        ui::ShowError(edit_->window(), message);
        returningFocus = true;
        edit_->setFocus(Qt::OtherFocusReason);
        returningFocus = false;
        checking_ = false;
    }

    QLineEdit* edit_;
    QString fieldName_;
    NumberKind kind_;
    bool checking_ = false;
};

}  // namespace

QString NumberFieldMessage(const QString& fieldName, const QString& text, NumberKind kind) {
    if (text.trimmed().isEmpty())
        return {};
    // The words of the dialog's save, which names the entry the same way.
    try {
        if (kind == NumberKind::Integer)
            TextToInt(text, fieldName);
        else
            TextToFloat(text, fieldName);
        return {};
    } catch (const ConversionError& e) {
        return e.message();
    }
}

void CheckNumberWhenLeft(QLineEdit* edit, const QString& fieldName, NumberKind kind) {
    edit->installEventFilter(new NumberFieldCheck(edit, fieldName, kind));
}

}  // namespace vantry

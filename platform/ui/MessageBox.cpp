#include "MessageBox.h"

#include <QApplication>
#include <QStringList>

namespace vantry::ui {
namespace {
MessageRecorder*& activeRecorder() {
    static MessageRecorder* recorder = nullptr;
    return recorder;
}

QString defaultCaption(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            return QStringLiteral("提示");
        case MessageKind::Warning:
            return QStringLiteral("警告");
        case MessageKind::Error:
            return QStringLiteral("错误");
        case MessageKind::Question:
            return QStringLiteral("确认");
    }
    return {};
}
}  // namespace

MessageRecorder::MessageRecorder() : previous_(activeRecorder()) {
    activeRecorder() = this;
}

MessageRecorder::~MessageRecorder() {
    activeRecorder() = previous_;
}

QStringList MessageRecorder::texts() const {
    QStringList list;
    for (const auto& m : messages_)
        list << m.text;
    return list;
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, MessageKind kind, const QString& text,
                                        const QString& caption,
                                        QMessageBox::StandardButtons buttons) {
    const QString title = caption.isEmpty() ? defaultCaption(kind) : caption;
    if (auto* rec = activeRecorder()) {
        rec->messages_.push_back({kind, title, text});
        if (kind != MessageKind::Question)
            return QMessageBox::Ok;
        if (!rec->answers_.empty()) {
            const auto answer = rec->answers_.front();
            rec->answers_.pop_front();
            return answer;
        }
        return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Cancel;
    }
    switch (kind) {
        case MessageKind::Information:
            return QMessageBox::information(parent, title, text);
        case MessageKind::Warning:
            return QMessageBox::warning(parent, title, text);
        case MessageKind::Error:
            return QMessageBox::critical(parent, title, text);
        case MessageKind::Question:
            return QMessageBox::question(parent, title, text, buttons);
    }
    return QMessageBox::NoButton;
}

void Inform(QWidget* parent, const QString& text, const QString& caption) {
    ShowMessage(parent, MessageKind::Information, text, caption);
}

void Warn(QWidget* parent, const QString& text, const QString& caption) {
    ShowMessage(parent, MessageKind::Warning, text, caption);
}

void ShowError(QWidget* parent, const QString& text) {
    ShowMessage(parent, MessageKind::Error, text, QApplication::applicationName());
}

bool AskYesNo(QWidget* parent, const QString& text, const QString& caption) {
    return ShowMessage(parent, MessageKind::Question, text, caption) == QMessageBox::Yes;
}

}  // namespace vantry::ui

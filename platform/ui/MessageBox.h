#pragma once
// Every message box and error box of the window programs goes through ShowMessage. Tests
// install a MessageRecorder: it records each box and answers questions without a window.

#include <QMessageBox>
#include <QString>
#include <deque>
#include <vector>

class QWidget;

namespace vantry::ui {

enum class MessageKind { Information, Warning, Error, Question };

struct RecordedMessage {
    MessageKind kind;
    QString caption;
    QString text;
};

// Shows a modal box and returns the button pressed. `buttons` is used for questions
// (default Yes|No); the other kinds show OK.
QMessageBox::StandardButton ShowMessage(QWidget* parent, MessageKind kind, const QString& text,
                                        const QString& caption = QString(),
                                        QMessageBox::StandardButtons buttons = QMessageBox::Yes |
                                                                               QMessageBox::No);

// Shorthands.
void Inform(QWidget* parent, const QString& text, const QString& caption = QString());
void Warn(QWidget* parent, const QString& text, const QString& caption = QString());
// The application's standard error box.
void ShowError(QWidget* parent, const QString& text);
bool AskYesNo(QWidget* parent, const QString& text, const QString& caption = QString());

class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Answers for the coming questions, in order; a question with no answer left gets the
    // No when it offers No, else Cancel.
    void queueAnswer(QMessageBox::StandardButton answer) { answers_.push_back(answer); }
    const std::vector<RecordedMessage>& messages() const { return messages_; }
    QStringList texts() const;
    void clear() { messages_.clear(); }

  private:
    friend QMessageBox::StandardButton ShowMessage(QWidget*, MessageKind, const QString&,
                                                   const QString&, QMessageBox::StandardButtons);
    std::vector<RecordedMessage> messages_;
    std::deque<QMessageBox::StandardButton> answers_;
    MessageRecorder* previous_;
};

}  // namespace vantry::ui

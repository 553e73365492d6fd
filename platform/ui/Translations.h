#pragma once
// Qt's own Chinese texts for what Qt draws itself: the standard buttons of message boxes
// and dialogs (确定, 取消, 是, 否), the file dialogs, the context menus of edits.

class QCoreApplication;
class QTranslator;

namespace vantry::ui {

// Loads Qt's Simplified Chinese translations, installed with Qt (Debian:
// qt6-translations-l10n), into the application. The translator belongs to the application;
// null when the translations are not installed, and Qt's English texts stay.
QTranslator* InstallQtChineseTranslations(QCoreApplication& app);

}  // namespace vantry::ui

#include "PlainButtons.h"

#include <QProxyStyle>

namespace vantry::ui {

namespace {
class PlainButtonStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
}  // namespace

QStyle* NewPlainButtonStyle() {
    return new PlainButtonStyle;
}

}  // namespace vantry::ui

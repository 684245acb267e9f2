#pragma once
// The bare single-line input of the field family: no frame or fill of its own (the field
// box draws them), 14-pixel system font, the prompt shown verbatim.
#include <QLineEdit>

class FieldLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FieldLineEdit(const QString &placeholder, QWidget *parent = nullptr);
};

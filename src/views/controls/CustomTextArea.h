#pragma once
// The multi-line text input of the forms: an optional title row above a box whose editor
// grows with its text between a minimum and a maximum height and scrolls beyond that; the
// placeholder shows whenever the text is empty. setText() does not emit textEdited().
#include "views/controls/TitledField.h"

class QTextEdit;
class TextView;

class CustomTextArea : public TitledField {
    Q_OBJECT
public:
    CustomTextArea(
        const QString &title, const QString &placeholder, int minHeight, int maxHeight, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QString placeholder() const;
    void setPlaceholder(const QString &placeholder);
    int minHeight() const { return m_minHeight; }
    int maxHeight() const { return m_maxHeight; }
    // A minimum above the maximum raises the maximum to it, with a warning.
    void setHeightRange(int minHeight, int maxHeight);

    QTextEdit *editor() const { return m_editor; }

Q_SIGNALS:
    void textEdited(const QString &text);

private:
    void fitHeight();
    void onTextChanged();

    QTextEdit *m_editor;
    TextView *m_placeholder;
    int m_minHeight = 0;
    int m_maxHeight = 0;
    bool m_settingText = false;
};

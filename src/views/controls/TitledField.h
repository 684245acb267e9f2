#pragma once
// Frame shared by the text fields: the title row (only for a non-empty title) above the
// field box, and the symbol placed by the icon rule: in the title row when there is a
// title, else at the leading end inside the box (where the field allows one), never twice.
#include <QWidget>

class FieldBox;
class FieldTitleRow;
class QHBoxLayout;
class SymbolView;

class TitledField : public QWidget {
    Q_OBJECT
public:
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // An empty name means no symbol.
    QString icon() const { return m_icon; }
    void setIcon(const QString &symbolName);

    FieldBox *fieldBox() const { return m_box; }

protected:
    enum class InBoxIcon { allowed, never };
    TitledField(const QString &title, InBoxIcon inBoxIcon, QWidget *parent);

    // The row inside the box; the in-box symbol, when allowed, is its first item.
    QHBoxLayout *boxRow() const { return m_boxRow; }

private:
    void applyIconRule();

    QString m_title;
    QString m_icon;
    InBoxIcon m_inBoxIcon;
    FieldTitleRow *m_titleRow;
    FieldBox *m_box;
    QHBoxLayout *m_boxRow;
    SymbolView *m_boxIcon = nullptr;
};

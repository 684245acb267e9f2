#pragma once
// The small row above a field: an optional symbol, then the title, both in the secondary colour.
#include <QWidget>

class SymbolView;
class TextView;

class FieldTitleRow : public QWidget {
    Q_OBJECT
public:
    explicit FieldTitleRow(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    // An empty name shows no symbol.
    void setIcon(const QString &symbolName);

private:
    SymbolView *m_icon;
    TextView *m_title;
};

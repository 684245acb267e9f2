#pragma once
// The frame every wizard page shares: a centred column (spacing 24, padded 40 by 20) opened
// by the page icon, the bold title and the secondary subtitle, then the page's own content.
#include <QWidget>

class TextView;
class PageIconView;
class QVBoxLayout;

class StepPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 24;
    static constexpr int horizontalPadding = 40;
    static constexpr int verticalPadding = 20;

    // The welcome page's larger title and subtitle fonts, or the other pages' ones.
    enum class Emphasis { welcome, regular };

    PageIconView *icon() const { return m_icon; }
    TextView *title() const { return m_title; }
    TextView *subtitle() const { return m_subtitle; }

protected:
    StepPage(PageIconView *icon, const QString &title, const QString &subtitle, Emphasis emphasis, QWidget *parent);
    // Adds the page's content below the subtitle, stretched to the column's width.
    void addContent(QWidget *content);
    void addContent(QLayout *content);

private:
    QVBoxLayout *m_column;
    PageIconView *m_icon;
    TextView *m_title;
    TextView *m_subtitle;
};

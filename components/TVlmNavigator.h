#pragma once
// The navigator bar: ten themed buttons that move through a dataset and
// start its edit operations, enabled by where the dataset stands.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include <QAbstractItemView>
class TVlmButton;
class TVlmNavigator;
namespace vsql { class AbstractDataset; }

// What the navigator drives: a cursor over rows with the edit operations.
// Datasets tell their linked controls whenever they move.
class TVlmNavDataSet : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isOpen() const = 0;
    virtual int rowCount() const = 0;
    // Position of the current row from 1; 0 when there is none.
    virtual int recNo() const = 0;
    virtual bool isReadOnly() const = 0;
    virtual void goTop() = 0;
    virtual void goBottom() = 0;
    virtual void skip(int nRows) = 0;
    virtual void append() {}
    virtual void deleteRow() {}
    virtual void edit() {}
    virtual void update() {}
    virtual void cancel() { skip(0); }
    virtual void refreshRow() { skip(0); }
    // The grid showing the dataset, when there is one: moves go through it.
    QAbstractItemView* linkedGrid() const { return m_pGrid; }
    void setLinkedGrid(QAbstractItemView* pGrid) { m_pGrid = pGrid; }
signals:
    void moved();
private:
    QPointer<QAbstractItemView> m_pGrid;
};

// A read-only cursor over a dataset of the books, optionally kept in step
// with the grid that shows it.
class TVlmDatasetCursor : public TVlmNavDataSet {
    Q_OBJECT
public:
    explicit TVlmDatasetCursor(std::shared_ptr<vsql::AbstractDataset> oData = nullptr, QObject* pParent = nullptr);
    void setDataset(std::shared_ptr<vsql::AbstractDataset> oData);
    std::shared_ptr<vsql::AbstractDataset> dataset() const { return m_oData; }
    // Follows the grid's current row and moves it.
    void linkGrid(QAbstractItemView* pGrid);

    bool isOpen() const override { return m_oData != nullptr; }
    int rowCount() const override;
    int recNo() const override { return m_nRecNo; }
    // Read-only by default; a list that adds rows through its own dialog
    // (a picker's "+") says it is not, so its navigator offers the button.
    bool isReadOnly() const override { return m_lSoloLectura; }
    void setReadOnly(bool l) { m_lSoloLectura = l; }
    void goTop() override;
    void goBottom() override;
    void skip(int nRows) override;
    void goTo(int nRecNo);

private:
    std::shared_ptr<vsql::AbstractDataset> m_oData;
    int m_nRecNo = 0;
    bool m_lSoloLectura = true;
};

class TVlmNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { BtnFirst = 1, BtnPrevious, BtnNext, BtnLast, BtnInsert, BtnDelete, BtnEdit, BtnUpdate, BtnCancel, BtnRefresh };
    // A handler's result: nullopt (nothing) or true lets the default action run.
    using Handler = std::function<std::optional<bool>(TVlmNavigator*)>;

    explicit TVlmNavigator(QWidget* oParent = nullptr);
    ~TVlmNavigator() override;

    static QStringList buttonNames();
    TVlmButton* button(int nButton) const;

    void Command(int nButton);
    void Refresh();
    void Lock();
    void UnLock();
    void Adjust();
    void SetDataSet(TVlmNavDataSet* oDataSet);
    TVlmNavDataSet* oDataSet() const { return m_pData; }
    void SetVisibility(int nButton, bool lVisible);
    bool visibility(int nButton) const;
    bool SetAutoSize(std::optional<bool> lAutoSize = std::nullopt);
    void SetTooltips(const QStringList& aTooltips);
    // A picture of the program's set (components/VlmIconos.h) in place of
    // the button's own, and extra width for a button with a drop-down.
    void SetButtonImage(int nButton, const QString& cImage);
    void SetButtonExtraWidth(int nButton, int nExtra);
    QStringList aTooltips() const { return m_aTooltips; }

    // One handler per button, by number.
    void setHandler(int nButton, Handler bHandler);
    Handler OnClickFirst, OnClickPrevious, OnClickNext, OnClickLast, OnClickInsert, OnClickDelete, OnClickEdit,
        OnClickUpdate, OnClickCancel, OnClickRefresh;

    // Geometry; changing any re-lays the buttons out.
    int nBtnMargin() const { return m_nBtnMargin; }
    int nBtnWidth() const { return m_nBtnWidth; }
    int nBtnSeparator() const { return m_nBtnSeparator; }
    int nBtnOpacity() const { return m_nBtnOpacity; }
    int nBtnBorderRadius() const { return m_nBtnBorderRadius; }
    bool lBtnTransparent() const { return m_lBtnTransparent; }
    void setBtnMargin(int n) { m_nBtnMargin = n; Adjust(); }
    void setBtnWidth(int n) { m_nBtnWidth = n; Adjust(); }
    void setBtnSeparator(int n) { m_nBtnSeparator = n; Adjust(); }
    void setBtnOpacity(int n) { m_nBtnOpacity = n; Adjust(); }
    void setBtnBorderRadius(int n) { m_nBtnBorderRadius = n; Adjust(); }
    void setBtnTransparent(bool l) { m_lBtnTransparent = l; Adjust(); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    Handler& handler(int nButton);
    void layoutButtons();
    void recomputeWidth();
    QList<TVlmButton*> m_aItems;
    QPointer<TVlmNavDataSet> m_pData;
    QMetaObject::Connection m_oLink;
    QStringList m_aTooltips;
    QHash<int, QString> m_hImages;
    QHash<int, int> m_hExtraWidth;
    int m_nBtnMargin = 2, m_nBtnWidth = 34, m_nBtnSeparator = 2, m_nBtnOpacity = 0, m_nBtnBorderRadius = 0;
    bool m_lBtnTransparent = false;
    bool m_lAutoSize = true;
};

// The navigator's pictures by button number (1 to 10), in the button's
// text colour and, when given, its disabled text colour.
QIcon vlmNavigatorIcon(int nButton, const QColor& oColor, const QColor& oDisabled = QColor());

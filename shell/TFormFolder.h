#pragma once
// Base of every tab page of the main window: one main grid over one main
// dataset, a key, an information text and the left bar's option lists.
// A page is made in two steps: the constructor, then New(), which lets the
// page build its controls (CreateForm) and sets the grid up.

#include "components/TBarraFiltros.h"
#include "components/TVlmControls.h"
#include <QHash>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class IFrmMain;
class QAbstractProxyModel;
class TFormDataset;

class TFormFolder : public TVlmTabsFolderPage {
    Q_OBJECT
public:
    TFormFolder(TVlmTabsFolder* oFolder, const QString& cCaption, TFormFolder* oFromPage = nullptr);
    ~TFormFolder() override;

    // Builds the page (CreateForm, OnInitialize, theme), opens its main
    // dataset on the company, sets the grid up and selects the page.
    void New();

    TVlmDbBrowse* oBrowse = nullptr;        // the page's main grid
    std::shared_ptr<TFormDataset> oRSMain;  // the page's main dataset
    QPointer<TFormFolder> oFolderPage;      // the page this one was opened from
    QList<QObject*> aComponents;            // owned, ended with the page
    bool lOpen = false;
    bool lClosing = false;
    bool lNeedRefresh = false;
    QString cBrwIniTag;  // key of the grid layout in the user's settings file
    QString cKey;        // the key the page was opened with
    QString cInfo;       // text of the "Información" panel
    bool lTransparent = true;
    int nHelpId = 0;
    // The control that takes the focus when the page opens (else the grid).
    QPointer<QWidget> oFocoInicial;
    // Set by a page that handles these itself.
    std::function<void(TFormFolder*)> OnBrowseDblClick;
    std::function<void(TFormFolder*, const QPoint&, int nCol, int nRow)> OnBrowseContextMenu;

    QString cCaption() const { return m_cCaption; }
    TVlmTabsFolder* oFolder() const { return m_oFolder; }
    // The main window, when the page belongs to it.
    IFrmMain* oFrmMain() const;
    bool IsDockedToMain() const;
    void Ayuda();
    void Pendiente();

    // Operations a page supplies.
    virtual void CreateForm() {}
    virtual void AddRecord() {}
    virtual void EditRecord() {}
    virtual void DeleteRecord() {}
    virtual void PrintReport() {}
    virtual void PreviewReport() {}
    virtual void ExcelReport() {}
    virtual void SetDefault() {}

    // Events.
    std::function<void(TFormFolder*)> OnInitialize;
    std::function<void(TFormFolder*, int nSizeType, int nWidth, int nHeight)> OnSize;
    // May clear lCanClose (or return false) to keep the page open.
    std::function<bool(TFormFolder*, bool& lCanClose)> OnClose;
    // After the filter row has shown or hidden rows, for pages whose figures
    // follow the visible rows.
    std::function<void(TFormFolder*)> OnFilterEnd;

    void Create();
    // Closes the page; an editor holding unsaved changes asks first
    // (ConfirmaCierre) and stays open when the user cancels.
    bool Close();

    // Editors of typed work say whether it holds changes not yet saved and
    // save them on request (true when saved; a refusal was already told).
    virtual bool HayCambiosSinGuardar() const { return false; }
    virtual bool GuardaCambios() { return true; }
    // "¿Desea guardar los cambios?" for an editor with unsaved changes:
    // true when the page may close (saved, or the user gave them up), false
    // when the user cancelled or the save failed. Without changes, true at
    // once. A page whose changes were given up is not asked again until
    // OlvidaCierre.
    bool ConfirmaCierre();
    void OlvidaCierre() { m_lCambiosDescartados = false; }
    void Select();
    void ShowPage();
    virtual void SetData();
    virtual void SetOptionLists();
    void SetBasicOptionLists(bool lDefault = false, bool lRefresh = false);
    void SetInfoGroup(const std::optional<QString>& cNewInfo = std::nullopt);
    void InsertComponent(QObject* o);
    void RemoveComponent(QObject* o);
    QFont GetFont();

    // A grid showing a sorting view of the main dataset: SetBrowseView puts
    // the view on the grid (whole rows selected, one at a time, read-only,
    // in the dataset's order until a title is clicked, a double click edits).
    // FilaActual is the dataset row under the grid's current row (-1 when
    // none); CodigoActual its key (0 when none); SeleccionaCodigo makes the
    // row with that key current and visible.
    void SetBrowseView(QAbstractProxyModel* oVista);
    int FilaActual() const;
    qint64 CodigoActual(const QString& cCampo = QStringLiteral("Codigo")) const;
    void SeleccionaCodigo(qint64 nCodigo, const QString& cCampo = QStringLiteral("Codigo"));
    // Editing the current row: the dataset positioned on it, fnEdita opens the
    // record dialog; when it saves, the rows are read again and the same key
    // stays current.
    void EditaFilaActual(const std::function<bool()>& fnEdita);

    void DefBrowseContextMenu(const QPoint& oPos, int nCol, int nRow);

    // The grid's filter row (F3, "&Buscar (F3)" and the context menu): an
    // edit under each header; a row stays when each filtered cell contains
    // its column's text, case aside. Escape in the row clears it.
    bool lFilterBar() const;
    void SetFilterBar(bool lOn);
    void FiltraColumna(int nCol, const QString& cValor);
    void QuitaFiltros();
    TBarraFiltros* oBarraFiltros() const { return m_oBarraFiltros; }
    // With the filter row on, the focus goes to the edit of the grid's
    // current column (the first visible one when none is current).
    void EnfocaFiltro();
    // "&Buscar (F3)": the row on (and the focus in it) or off (the focus in the grid).
    void AlternaFiltro();

    // The page's own keys when the grid or the page has the focus.
    enum Tecla { Ninguna, Cerrar, Refrescar, Anadir, Suprimir, Editar };
    static Tecla TeclaPagina(int nKey, Qt::KeyboardModifiers nMods);
    // Runs a key's action; false when the key is not the page's.
    bool TeclaAccion(int nKey, Qt::KeyboardModifiers nMods);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void Free(bool lFromFolder);
    void guardaRejilla();
    void aplicaFiltro();
    QPointer<TVlmTabsFolder> m_oFolder;
    QString m_cCaption;
    QPointer<QWidget> m_oActiveControl;
    QFont m_oFont;
    bool m_lFont = false;
    bool m_lFreed = false;
    bool m_lCambiosDescartados = false;
    bool m_lGuardandoCambios = false;
    QHash<int, QString> m_hFiltros;
    QPointer<TBarraFiltros> m_oBarraFiltros;
    QPointer<QAbstractProxyModel> m_oVistaBrowse;
};

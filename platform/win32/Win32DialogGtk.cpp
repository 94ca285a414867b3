// The GTK window of a modal dialog: draws the dialog model's controls at their template places and
// turns the player's clicks into the messages a headless dialog receives.
#include <gtk/gtk.h>

#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/Win32Dialog.h"
#include "platform/win32/Win32DialogModel.h"
#include "platform/win32/Win32Text.h"

namespace {

// Korean captions need a Korean font; the System font's spacing needs little padding.
constexpr const char* kDialogCss =
    "* { font-family: \"NanumGothic\", \"Nanum Gothic\", sans-serif; font-size: 9pt; }\n"
    "button { padding: 0 4px; min-height: 0; min-width: 0; }\n"
    "radiobutton { padding: 0; min-height: 0; }\n"
    "radiobutton radio { margin: 0 4px 0 0; min-width: 12px; min-height: 12px; }\n"
    "combobox button { padding: 0 4px; min-height: 0; }\n"
    "frame > label { padding: 0 2px; }\n";

// What the signal handlers share while one dialog is open. It lives on the stack of
// DialogBoxIndirectParam and the handlers hold its address, so the window has to be destroyed
// before that function returns.
struct TGtkDialog {
    Win32Dialog* pModel = nullptr;
    GtkWidget* pWindow = nullptr;
    GMainLoop* pLoop = nullptr;
    // Filled once while the window is built; SyncView walks it to find the widget of each control.
    std::map<Win32DialogItem*, GtkWidget*> Widgets;
    std::map<Win32DialogItem*, std::vector<std::string>> ShownItems;  // what each list shows
    bool bSyncing = false;  // the window is being set from the model: its signals are not clicks
    // The first exception thrown by the dialog procedure, kept until the loop has ended and the
    // window is gone.
    std::exception_ptr pError;
};

// Sets every control of the window from the model.
void SyncView(TGtkDialog& a_rDialog)
{
    // The setters below emit "toggled" and "changed" like a click does. Without this flag
    // OnCommand would send them to the procedure as commands and call SyncView again from inside
    // itself.
    a_rDialog.bSyncing = true;
    for (auto& [pItem, pWidget] : a_rDialog.Widgets) {
        gtk_widget_set_sensitive(pWidget, pItem->bEnabled ? TRUE : FALSE);
        switch (pItem->pTemplate->nKind) {
        case DLGITEMKIND::RadioButton:
            // A choice of the toolkit keeps one button marked: marking one clears the others.
            if (pItem->nCheck == BST_CHECKED)
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(pWidget), TRUE);
            break;
        case DLGITEMKIND::DropDownList: {
            std::vector<std::string> texts;
            for (const auto& item : pItem->Items)
                texts.push_back(Cp949ToUtf8(item.first));
            auto* pCombo = GTK_COMBO_BOX_TEXT(pWidget);
            // The list is refilled only when its texts differ from those last put into the widget.
            // A selection change alone leaves the entries as they are.
            if (texts != a_rDialog.ShownItems[pItem]) {
                gtk_combo_box_text_remove_all(pCombo);
                for (const std::string& strText : texts)
                    gtk_combo_box_text_append_text(pCombo, strText.c_str());
                a_rDialog.ShownItems[pItem] = texts;
            }
            // This comes after the refill, because emptying the widget loses its active entry.
            // CB_ERR is -1, which is also GTK's value for no active entry.
            gtk_combo_box_set_active(GTK_COMBO_BOX(pWidget), pItem->nSelection);
            break;
        }
        default:
            break;
        }
    }
    a_rDialog.bSyncing = false;
}

// The one way from a signal to the dialog procedure. The model is updated and the procedure called
// through SendDialogCommand; then either the loop is told to stop or the window is set from the
// model again, since the procedure may have changed controls other than the clicked one.
void OnCommand(TGtkDialog& a_rDialog, int a_nID, int a_nCode, int a_nSelection)
{
    if (a_rDialog.bSyncing || a_rDialog.pError)
        return;
    // An exception must not unwind through the toolkit: it leaves the loop and is thrown after it.
    try {
        SendDialogCommand(a_rDialog.pModel, a_nID, a_nCode, a_nSelection);
    } catch (...) {
        a_rDialog.pError = std::current_exception();
    }
    if (a_rDialog.pModel->bEnded || a_rDialog.pError)
        g_main_loop_quit(a_rDialog.pLoop);
    else
        SyncView(a_rDialog);
}

// The handler's argument for one control. GTK keeps only its address, so the element must stay in
// place as long as the widget can emit signals.
struct TSignalData {
    TGtkDialog* pDialog;
    int nID;
};

void OnButtonClicked(GtkButton*, gpointer a_pData)
{
    auto* pData = static_cast<TSignalData*>(a_pData);
    OnCommand(*pData->pDialog, pData->nID, BN_CLICKED, CB_ERR);
}

// Marking B while A is marked toggles both buttons of a choice. Only B is active at its signal, so
// the procedure gets one BN_CLICKED and not two.
void OnRadioToggled(GtkToggleButton* a_pButton, gpointer a_pData)
{
    // The button cleared by the toolkit when another of its choice is marked was not clicked.
    if (!gtk_toggle_button_get_active(a_pButton))
        return;
    auto* pData = static_cast<TSignalData*>(a_pData);
    OnCommand(*pData->pDialog, pData->nID, BN_CLICKED, CB_ERR);
}

void OnListChanged(GtkComboBox* a_pCombo, gpointer a_pData)
{
    auto* pData = static_cast<TSignalData*>(a_pData);
    OnCommand(*pData->pDialog, pData->nID, CBN_SELCHANGE, gtk_combo_box_get_active(a_pCombo));
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer a_pData)
{
    // The procedure decides what closing means. If it does not call EndDialog, the window stays
    // open.
    OnCommand(*static_cast<TGtkDialog*>(a_pData), IDCANCEL, BN_CLICKED, CB_ERR);
    return TRUE;  // the window goes when the dialog has ended
}

// Makes the bare widget; size, place and signals are the caller's work. a_rChoices maps a choice
// number to the first radio button made for it, which later buttons of that number join.
GtkWidget* MakeWidget(const DLGITEMTEMPLATE& a_rItem, std::map<int, GtkWidget*>& a_rChoices)
{
    switch (a_rItem.nKind) {
    case DLGITEMKIND::DefPushButton:
    case DLGITEMKIND::PushButton:
        return gtk_button_new_with_label(a_rItem.szText);
    case DLGITEMKIND::RadioButton: {
        // With choices 1, 1, 0 the first button finds null and becomes the leader, the second
        // joins it, and the third stands alone. Looking up a new number stores a null entry, which
        // is filled below.
        GtkWidget* pLeader = a_rItem.nChoice != 0 ? a_rChoices[a_rItem.nChoice] : nullptr;
        GtkWidget* pButton = gtk_radio_button_new_with_label_from_widget(
            pLeader != nullptr ? GTK_RADIO_BUTTON(pLeader) : nullptr, a_rItem.szText);
        if (a_rItem.nChoice != 0 && pLeader == nullptr)
            a_rChoices[a_rItem.nChoice] = pButton;
        return pButton;
    }
    case DLGITEMKIND::GroupBox:
        return gtk_frame_new(a_rItem.szText);
    case DLGITEMKIND::DropDownList:
        return gtk_combo_box_text_new();
    case DLGITEMKIND::Picture: {
        GtkWidget* pFrame = gtk_frame_new(nullptr);
        gtk_frame_set_shadow_type(GTK_FRAME(pFrame), GTK_SHADOW_IN);
        return pFrame;
    }
    }
    return nullptr;
}

}  // namespace

intptr_t DialogBoxIndirectParam(const DLGTEMPLATE* a_pTemplate, HWND /*a_hOwner*/, DLGPROC a_pProc, intptr_t a_lParam)
{
    // Unlike gtk_init, this returns false when there is no display and does not end the process,
    // so the caller gets -1.
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "%s: no display to show the dialog on\n",
                     a_pTemplate != nullptr && a_pTemplate->szCaption != nullptr ? a_pTemplate->szCaption : "dialog");
        return -1;
    }
    const std::unique_ptr<Win32Dialog> pModel = NewDialogModel(a_pTemplate, a_pProc);
    TGtkDialog dialog;
    dialog.pModel = pModel.get();

    GtkCssProvider* pCss = gtk_css_provider_new();
    gtk_css_provider_load_from_data(pCss, kDialogCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(pCss),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen holds its own reference to the provider, so the style stays in force.
    g_object_unref(pCss);

    dialog.pWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* pWindow = GTK_WINDOW(dialog.pWindow);
    gtk_window_set_title(pWindow, a_pTemplate->szCaption);
    gtk_window_set_modal(pWindow, TRUE);
    gtk_window_set_resizable(pWindow, FALSE);
    gtk_window_set_position(pWindow, GTK_WIN_POS_CENTER);
    gtk_window_set_type_hint(pWindow, GDK_WINDOW_TYPE_HINT_DIALOG);
    // A fixed container places its children at given pixels, which suits the template's absolute
    // coordinates.
    GtkWidget* pFixed = gtk_fixed_new();
    gtk_widget_set_size_request(pFixed, DialogUnitsToPixelsX(a_pTemplate->cx), DialogUnitsToPixelsY(a_pTemplate->cy));
    gtk_container_add(GTK_CONTAINER(dialog.pWindow), pFixed);
    g_signal_connect(dialog.pWindow, "delete-event", G_CALLBACK(OnDelete), &dialog);

    // Group boxes first, so that the controls inside them are drawn over them.
    std::vector<TSignalData> signals(pModel->Controls.size());
    std::map<int, GtkWidget*> choices;
    // The first pass makes the group boxes and the second the other controls, both in template
    // order.
    for (bool bGroups : {true, false}) {
        for (size_t i = 0; i < pModel->Controls.size(); ++i) {
            Win32DialogItem* pItem = pModel->Controls[i].get();
            const DLGITEMTEMPLATE& item = *pItem->pTemplate;
            if ((item.nKind == DLGITEMKIND::GroupBox) != bGroups)
                continue;
            GtkWidget* pWidget = MakeWidget(item, choices);
            const bool bList = item.nKind == DLGITEMKIND::DropDownList;
            // A list's height is that of its dropped-down part; closed it is one line.
            gtk_widget_set_size_request(pWidget, DialogUnitsToPixelsX(item.cx),
                                        bList ? -1 : DialogUnitsToPixelsY(item.cy));
            gtk_fixed_put(GTK_FIXED(pFixed), pWidget, DialogUnitsToPixelsX(item.x), DialogUnitsToPixelsY(item.y));
            // The vector got its full size before the loop, so &signals[i] does not move once it
            // is connected. The index is that of the control, whichever pass makes it.
            signals[i] = TSignalData{&dialog, item.nID};
            if (item.nKind == DLGITEMKIND::RadioButton)
                g_signal_connect(pWidget, "toggled", G_CALLBACK(OnRadioToggled), &signals[i]);
            else if (item.nKind == DLGITEMKIND::PushButton || item.nKind == DLGITEMKIND::DefPushButton)
                g_signal_connect(pWidget, "clicked", G_CALLBACK(OnButtonClicked), &signals[i]);
            else if (bList)
                g_signal_connect(pWidget, "changed", G_CALLBACK(OnListChanged), &signals[i]);
            // Enter can activate the window's default button, provided the widget is first allowed
            // to be a default.
            if (item.nKind == DLGITEMKIND::DefPushButton) {
                gtk_widget_set_can_default(pWidget, TRUE);
                gtk_window_set_default(pWindow, pWidget);
            }
            dialog.Widgets[pItem] = pWidget;
        }
    }

    dialog.pLoop = g_main_loop_new(nullptr, FALSE);
    try {
        // The procedure fills the model before anything is shown. Its calls change only the model,
        // and SyncView carries the result into the widgets afterwards.
        SendDialogMessage(pModel.get(), WM_INITDIALOG, 0, a_lParam);
    } catch (...) {
        dialog.pError = std::current_exception();
    }
    // A procedure that ends the dialog or throws during WM_INITDIALOG never gets a visible window,
    // and the loop is not entered.
    if (!pModel->bEnded && !dialog.pError) {
        SyncView(dialog);
        gtk_widget_show_all(dialog.pWindow);
        g_main_loop_run(dialog.pLoop);
    }
    g_main_loop_unref(dialog.pLoop);
    dialog.bSyncing = true;  // the widgets' last signals while they go are not clicks
    gtk_widget_destroy(dialog.pWindow);
    // The loop no longer runs, so the remaining events are handled here to let the window vanish
    // from the screen before the caller goes on.
    while (gtk_events_pending())
        gtk_main_iteration();
    // Thrown only now, when no toolkit frame is left on the stack and the window has been
    // destroyed.
    if (dialog.pError)
        std::rethrow_exception(dialog.pError);
    return pModel->nResult;
}

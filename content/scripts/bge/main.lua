-- Entry script of the background editor (the mode "bge"): the handlers of its questions, then its
-- window from the description "background_editor" of properties/gui.xml as the main window, which
-- reads properties/backgrounds.xml. Without the window the run ends: a log line says why.

dofile("scripts/bge/dialogs.lua")
dofile("scripts/editor_dialogs.lua")  -- the number boxes' refusal (a message of the other editors)

bge = bge or {}

function bge.start()
    local app = brio.core.g_Application
    local ok, message = pcall(function()
        local settings = app.GetSettings()
        local description = settings.GetChild("GUI", false).GetChildByAttributeRef("window", "id", "background_editor", true)
        if description == nil then error("no window description \"background_editor\"") end
        local window = tarn.bge.CBackgroundEditorMainWindow()
        window.Load(description, settings.GetChild("GUITemplates", false))
        app.SetMainWindow(brio.gui.CWindowPtrT(window))
        window.LoadBackgrounds()
    end)
    if ok then return true end
    pcall(function() brio.core.GetLog().LogString(30, "script: background editor: " .. tostring(message)) end)
    pcall(function() app.Shutdown() end)
    return false
end

bge.start()

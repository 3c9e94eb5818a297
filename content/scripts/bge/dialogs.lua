-- Handlers of the background editor's questions (the windows of template "editor_dialog" in
-- properties/gui.xml). The editor runs each one modally and reads the result it ends with: a button
-- answers its result below, Enter (the child action "key_down_enter") answers yes, Escape
-- ("key_down_escape") answers 0. Yes is 1, except in "dialog_tile_object": 1 to 6 for the origin
-- checked in "radio_group_tile" (0 when none is).

bge_dialog = bge_dialog or {}

bge_dialog.YES = 1

-- The result of each button id; the tile dialog's "button_ok" gives its origin.
bge_dialog.results = {
    button_yes = bge_dialog.YES,
    button_ok = bge_dialog.YES,
    button_no = 0,
    button_cancel = 0,
    -- "dialog_save_before_exit"
    button_save = 1,
    button_save_all = 2,
    button_skip = 3,
    button_skip_all = 4,
}

local function report(text)
    local ok = pcall(function() brio.core.GetLog().LogString(30, "script: " .. text) end)
    if not ok then io.stderr:write("script: ", text, "\n") end
end

-- Runs f; a failure is logged and answered with nil.
local function try(what, f)
    local ok, result = pcall(f)
    if ok then return result end
    report(what .. ": " .. tostring(result))
    return nil
end

-- Yes: 1, or the checked origin of the dialog's "radio_group_tile" counted from 1.
function bge_dialog.yes(w)
    local origin = try("radio_group_tile", function()
        local found = w.GetWidget("radio_group_tile", false)
        if found == nil then return nil end
        found = found.get and found.get() or found
        -- A question without the tile dialog's radio group finds no such widget: plain yes.
        local group = found and __cast(found, brio.gui.CRadioButtonGroupWidget)
        if group == nil then return nil end
        return group.GetChecked() + 1
    end)
    return origin or bge_dialog.YES
end

function bge_dialog.finish(w, result)
    try("end dialog", function() w.EndModal(result) end)
end

function bge_dialog.OnChildAction(w, event, sender)
    if event == "key_down_enter" then
        bge_dialog.finish(w, bge_dialog.yes(w))
    elseif event == "key_down_escape" then
        bge_dialog.finish(w, 0)
    elseif event == "pressed" and sender ~= nil then
        local id = try("sender", function() return tostring(sender.GetId()) end)
        local result = bge_dialog.results[id]
        if result == bge_dialog.YES then result = bge_dialog.yes(w) end
        if result ~= nil then bge_dialog.finish(w, result) end
    end
end

-- Handlers of the level editor's and the brick-template editor's messages and questions (the
-- windows of properties/gui.xml whose script table is "le_message" or "le_confirm"). The editors run
-- them with Enter and Escape raised as the child actions "key_down_enter" and "key_down_escape".

local function try(what, f)
    local ok, result = pcall(f)
    if ok then return result end
    pcall(function() brio.core.GetLog().LogString(30, "script: " .. what .. ": " .. tostring(result)) end)
    return nil
end

local function sender_id(sender)
    if sender == nil then return "" end
    return tostring(try("sender", function() return sender.GetId() end) or "")
end

-- A message: "ok", Enter and Escape close it with 1.
le_message = le_message or {}

function le_message.OnChildAction(w, event, sender)
    if (event == "pressed" and sender_id(sender) == "ok") or event == "key_down_enter" or event == "key_down_escape" then
        try("message window", function() w.EndModal(1) end)
    end
end

-- A question: "yes" and Enter answer 1, "no" and Escape 0.
le_confirm = le_confirm or {}

function le_confirm.OnChildAction(w, event, sender)
    local id = event == "pressed" and sender_id(sender) or ""
    if id == "yes" or event == "key_down_enter" then
        try("confirmation", function() w.EndModal(1) end)
    elseif id == "no" or event == "key_down_escape" then
        try("confirmation", function() w.EndModal(0) end)
    end
end

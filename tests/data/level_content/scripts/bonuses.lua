-- Two bonus kinds' application functions and the bonus help window's filler, recording their calls
-- for the tests to read.
local calls = {}

function apply_extra_life(id)
    table.insert(calls, "life:" .. id)
end

function apply_fast_ball(id)
    table.insert(calls, "fast:" .. id)
end

function BonusCalls()
    return table.concat(calls, ",")
end

help_window = { calls = 0 }

function help_window.fill_bonus_info_window(window, id)
    help_window.calls = help_window.calls + 1
    help_window.last = id
    help_window.window = window
end

function HelpCalls()
    return help_window.calls .. ":" .. tostring(help_window.last)
end

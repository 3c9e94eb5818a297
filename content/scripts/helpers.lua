-- Script threads of levels and bricks: CreateScript starts a function as a coroutine, ManageThreads
-- (called by the level once a frame) resumes every live one, Wait suspends the calling thread.

local threads = {}

-- Finds a global function by its dotted name ("bricks.on_hit").
local function find_function(name)
    local value = _G
    for part in string.gmatch(name, "[^%.]+") do
        if type(value) ~= "table" then return nil end
        value = value[part]
    end
    if type(value) == "function" then return value end
    return nil
end

local function report(text)
    if type(Error) == "function" then
        Error(text)
    else
        io.stderr:write(text, "\n")
    end
end

-- Milliseconds of the level's script clock (global in the level's state, in tarn in the main
-- state); the game pauses it with the level.
local function now()
    if GetElapsedTime then return GetElapsedTime() end
    if tarn and tarn.GetElapsedTime then return tarn.GetElapsedTime() end
    return os.clock() * 1000
end

local function resume(thread, ...)
    local ok, message = coroutine.resume(thread.co, ...)
    if not ok then report("Script thread '" .. thread.name .. "': " .. tostring(message)) end
end

-- Starts the function of that name as a thread and runs it up to its first Wait.
function CreateScript(name, ...)
    local f = find_function(name)
    if not f then
        report("CreateScript: no function '" .. tostring(name) .. "'")
        return false
    end
    local thread = {name = name, co = coroutine.create(f)}
    table.insert(threads, thread)
    resume(thread, ...)
    return true
end

-- Resumes every suspended thread once and forgets the finished ones.
function ManageThreads()
    local live = {}
    for _, thread in ipairs(threads) do
        if coroutine.status(thread.co) == "suspended" then resume(thread) end
        if coroutine.status(thread.co) ~= "dead" then table.insert(live, thread) end
    end
    threads = live
end

-- Suspends the calling thread for at least ms milliseconds; outside a thread it returns at once.
function Wait(ms)
    if not coroutine.running() then return end
    local until_time = now() + (ms or 0)
    repeat coroutine.yield() until now() >= until_time
end


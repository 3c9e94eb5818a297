-- Script threads of a level: CreateScript starts the global function of that name as a thread,
-- ManageThreads resumes every live thread once; a failed thread leaves and its error is raised last.
local threads = {}

function CreateScript(name)
    local f = _G[name]
    if type(f) ~= "function" then
        error("CreateScript: no function " .. tostring(name))
    end
    table.insert(threads, coroutine.create(f))
end

function ManageThreads()
    local failure = nil
    for i = #threads, 1, -1 do
        local ok, message = coroutine.resume(threads[i])
        if not ok then
            failure = failure or message
        end
        if coroutine.status(threads[i]) == "dead" then
            table.remove(threads, i)
        end
    end
    if failure then
        error(failure, 0)
    end
end

-- The init.lua snippet of doc/language-server.md, loaded as a user's configuration, then the
-- files of LSP_TEST_FILES opened one after the other: writes, for each, the language clients
-- attached to its buffer, as JSON to LSP_TEST_OUTPUT.
dofile(os.getenv('LSP_TEST_SNIPPET'))
vim.cmd('filetype on')

local buffers = {}
for file in string.gmatch(os.getenv('LSP_TEST_FILES'), '[^\n]+') do
  vim.cmd('edit ' .. vim.fn.fnameescape(file))
  table.insert(buffers, { file = file, buffer = vim.api.nvim_get_current_buf() })
end

-- A client shows on its buffers once it has started: wait until the attachments stay the
-- same for a second.
local function attachments()
  local count = 0
  for _, entry in ipairs(buffers) do
    count = count + #vim.tbl_keys(vim.lsp.buf_get_clients(entry.buffer))
  end
  return count
end
local seen, since = -1, vim.loop.now()
vim.wait(15000, function()
  local now = attachments()
  if now ~= seen then seen, since = now, vim.loop.now() end
  return now > 0 and vim.loop.now() - since >= 1000
end, 100)

local opened = {}
for _, entry in ipairs(buffers) do
  local clients = {}
  for _, client in pairs(vim.lsp.buf_get_clients(entry.buffer)) do
    table.insert(clients, { id = client.id, name = client.name, root = client.config.root_dir })
  end
  table.insert(opened, { file = entry.file, clients = clients })
end

local handle = io.open(os.getenv('LSP_TEST_OUTPUT'), 'w')
handle:write(vim.fn.json_encode(opened))
handle:close()
for _, client in pairs(vim.lsp.get_active_clients()) do
  client.stop()
end
vim.wait(2000, function() return #vim.lsp.get_active_clients() == 0 end, 50)
vim.cmd('qall!')

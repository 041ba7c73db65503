-- Neovim's own language client against the server: opens the file, waits for its
-- diagnostics and writes them as JSON. Arguments come from the environment.
local exe = os.getenv('COSIM_SETTINGS')
local file = os.getenv('LSP_TEST_FILE')
local out = os.getenv('LSP_TEST_OUTPUT')

vim.cmd('edit ' .. vim.fn.fnameescape(file))
local buffer = vim.api.nvim_get_current_buf()
local client = vim.lsp.start_client({
  name = 'cosim-settings',
  cmd = { exe, 'lsp' },
  root_dir = vim.fn.fnamemodify(file, ':h'),
})
vim.lsp.buf_attach_client(buffer, client)
local arrived = vim.wait(30000, function() return #vim.diagnostic.get(buffer) > 0 end, 50)

local found = {}
for _, diagnostic in ipairs(vim.diagnostic.get(buffer)) do
  local lsp = diagnostic.user_data and diagnostic.user_data.lsp or {}
  table.insert(found, {
    line = diagnostic.lnum + 1,
    column = diagnostic.col + 1,
    severity = diagnostic.severity == vim.diagnostic.severity.ERROR and 'error' or 'warning',
    rule = diagnostic.code or lsp.code,
    message = diagnostic.message,
  })
end
local handle = io.open(out, 'w')
handle:write(vim.fn.json_encode({ arrived = arrived, diagnostics = found }))
handle:close()
vim.lsp.stop_client(client)
vim.wait(2000, function() return vim.lsp.get_client_by_id(client) == nil end, 50)
vim.cmd('qall!')

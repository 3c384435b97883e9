# tavro_version_block(<target> PRODUCT <name> DESCRIPTION <text>
#                     [ORIGINAL_NAME <file>] [VERSION a.b.c.d] [COMMENTS <text>])
# Gives <target> its version block (placeholder until the generator exists).
function(tavro_version_block target)
endfunction()

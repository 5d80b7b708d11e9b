# Libraries from Debian's packages that stand behind engine interfaces.
# tools/packages.txt lists the packages the set-up scripts install.
set(GAME_PLATFORM_LIBS "")

# The test fixtures' sources, relative to tests/: built into the tests and
# into the other architecture's window host (tests/peer).
set(QOR_FIXTURE_SOURCES
    support/child_process.cpp
    support/clipboard.cpp
    support/host_process.cpp
    support/key_log.cpp
    support/paths.cpp
    support/registry.cpp
    support/temp_folder.cpp
    support/wide_names.cpp
    support/window_tree.cpp)

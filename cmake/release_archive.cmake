# Run by cpack after it made the release archive (CPACK_POST_BUILD_SCRIPTS),
# before it copies it into the build folder. cpack lists the entries in the
# order the file system gives them and stamps them with the files' times in
# local time; the archive is written again from the same staged files so
# that one commit gives the same bytes wherever and whenever it is packed:
# - ARCH/SHA256SUMS, the SHA-256 of every other file, named from the kit's
#   top folder (sha256sum -c ARCH/SHA256SUMS checks them there);
# - the files in sorted order, without folder entries;
# - every time stamp SOURCE_DATE_EPOCH: from the environment if set, else
#   the time of the sources' last commit, else (no git checkout) the
#   earliest time an archive entry can hold, 1980-01-01 00:00 UTC; written
#   in UTC, since the entries' DOS times are local times.
set(stage ${CPACK_TEMPORARY_DIRECTORY})
file(GLOB top_folder LIST_DIRECTORIES true ${stage}/*)
list(LENGTH top_folder folders)
if(NOT folders EQUAL 1 OR NOT IS_DIRECTORY "${top_folder}")
    message(FATAL_ERROR "the staged archive holds not one top folder: ${top_folder}")
endif()
get_filename_component(top_name "${top_folder}" NAME)

file(GLOB_RECURSE files RELATIVE ${top_folder} ${top_folder}/*)
set(sums_name ${CPACK_QOR_ARCH}/SHA256SUMS)
list(REMOVE_ITEM files ${sums_name})
set(sums "")
set(entries "")
foreach(file IN LISTS files)
    file(SHA256 ${top_folder}/${file} sum)
    string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE ${top_folder}/${sums_name} "${sums}")
# The mode the kit's other files are installed with, whatever the umask.
file(CHMOD ${top_folder}/${sums_name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND files ${sums_name})
list(SORT files)
foreach(file IN LISTS files)
    string(APPEND entries "${top_name}/${file}\n")
endforeach()
set(entry_list ${CPACK_TOPLEVEL_DIRECTORY}/release_archive_entries.txt)
file(WRITE ${entry_list} "${entries}")

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git log -1 --format=%ct
        WORKING_DIRECTORY ${CPACK_QOR_SOURCE_DIR}
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        RESULT_VARIABLE git_status)
    if(NOT git_status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
        set(epoch 315532800)
    endif()
endif()

foreach(archive IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE ${archive})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 SOURCE_DATE_EPOCH=${epoch}
                ${CMAKE_COMMAND} -E tar cf ${archive} --format=zip --files-from=${entry_list}
        WORKING_DIRECTORY ${stage}
        RESULT_VARIABLE tar_status)
    if(NOT tar_status EQUAL 0)
        message(FATAL_ERROR "${archive} could not be written again (${tar_status})")
    endif()
endforeach()

# Puts the generated typing examples into the documents that show them:
# the text between the two markers of each document is replaced by FRAGMENT.
#   cmake -DFRAGMENT=file -DDOCS="README.md;docs/data.md" -P UpdateDocs.cmake
# (the target update_typing_docs runs it after a data rebuild).
set(begin "<!-- typing-examples: generated from the shipped data; cmake --build build --target update_typing_docs -->")
set(end "<!-- /typing-examples -->")
file(READ "${FRAGMENT}" fragment)
foreach(doc IN LISTS DOCS)
    file(READ "${doc}" text)
    string(FIND "${text}" "${begin}" b)
    string(FIND "${text}" "${end}" e)
    if(b EQUAL -1 OR e LESS b)
        message(FATAL_ERROR "${doc}: no typing-examples markers")
    endif()
    string(LENGTH "${begin}" length)
    math(EXPR head "${b} + ${length}")
    string(SUBSTRING "${text}" 0 ${head} before)
    string(SUBSTRING "${text}" ${e} -1 after)
    file(WRITE "${doc}" "${before}\n${fragment}${after}")
endforeach()

# cmake -P script behind the update_translations target.
file(GLOB fragments ${TS_DIR}/en/*.ts)
foreach(fragment ${fragments})
    get_filename_component(context ${fragment} NAME_WE)
    file(GLOB sources
        ${SOURCE_ROOT}/device/${context}.*
        ${SOURCE_ROOT}/forms/${context}.*
        ${SOURCE_ROOT}/shell/${context}.*)
    if(sources)
        execute_process(COMMAND ${LUPDATE} -silent -locations none -no-obsolete
            ${sources} -ts ${TS_DIR}/en/${context}.ts ${TS_DIR}/zh/${context}.ts)
    endif()
endforeach()

# Run as a script after `runantlr -glib`: the expanded grammar loses the hand-written base class
# that a subgrammar names ("class X extends Super(\"Base\")" comes out as "extends (\"Base\")" or,
# without it, as a plain Parser or Lexer). This puts each class's base back so the grammar can be
# generated again from the expanded file.
# The first generation also leaves the exported vocabulary with the paraphrases of the lexer's
# rules, which the parser's names table only gets when the grammar is generated from it again.
#   -DEXPANDED=<file> -DBASES=Class=Base,Class=Base -DVOCAB=<exported vocabulary name>
file(READ ${EXPANDED} text)
get_filename_component(dir ${EXPANDED} DIRECTORY)
file(READ ${dir}/${VOCAB}TokenTypes.txt vocab)
string(REGEX REPLACE "\n${VOCAB}([ \t\n])" "\n${VOCAB}Expanded\\1" vocab "${vocab}")
file(WRITE ${dir}/${VOCAB}ExpandedTokenTypes.txt "${vocab}")
string(REGEX REPLACE "importVocab= [A-Za-z]+;" "importVocab= ${VOCAB}Expanded;" text "${text}")
string(REPLACE "," ";" pairs "${BASES}")
foreach(pair ${pairs})
  string(REPLACE "=" ";" parts ${pair})
  list(GET parts 0 cls)
  list(GET parts 1 base)
  string(REGEX REPLACE "class ${cls} extends (Parser|Lexer|TreeParser);" "class ${cls} extends \\1(\"${base}\");" text "${text}")
endforeach()
file(WRITE ${EXPANDED} "${text}")

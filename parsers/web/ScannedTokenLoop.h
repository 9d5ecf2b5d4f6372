#pragma once

#include <antlr/CharScanner.hpp>
#include <antlr/CharStreamIOException.hpp>
#include <antlr/RecognitionException.hpp>
#include <antlr/TokenStreamIOException.hpp>

// The token loop of the hand-dispatched lexers: at the end of the text `endToken` makes the end
// token; elsewhere `scan` reads from the current character and answers its token, or none for
// material that makes no token. A character that starts nothing is reported and dropped;
// failures of the character stream come out as token stream failures.
template <class Scan, class EndToken>
antlr::RefToken nextScannedToken(antlr::CharScanner& lexer, Scan&& scan, EndToken&& endToken)
{
    for (;;) {
        lexer.resetText();
        try {
            if (lexer.LA(1) == antlr::CharScanner::EOF_CHAR) {
                lexer.uponEOF();
                return endToken();
            }
            antlr::RefToken token = scan();
            if (token)
                return token;
        } catch (const antlr::RecognitionException& e) {
            lexer.reportError(e);
            lexer.consume();
        } catch (const antlr::CharStreamIOException& e) {
            throw antlr::TokenStreamIOException(e.io);
        } catch (const antlr::CharStreamException& e) {
            throw antlr::TokenStreamException(e.getMessage());
        }
    }
}

package firstentry;

import java.awt.datatransfer.Clipboard;
import java.util.logging.ConsoleHandler;
import javax.annotation.processing.AbstractProcessor;

abstract class J extends AbstractProcessor {
    String f(Clipboard c, java.sql.Array a, ConsoleHandler h) throws Exception {
        return c.getName() + a.getBaseTypeName() + h.getLevel() + processingEnv;
    }
}

package nestedsuperclass;

import java.awt.event.MouseEvent;
import javax.swing.plaf.basic.BasicTabbedPaneUI;

class L extends BasicTabbedPaneUI {
    class Handler extends MouseHandler {
        public void mouseClicked(MouseEvent e) {
            super.mouseClicked(e);
        }
    }
}

/*
 * Main.java of [$PROJECTNAME]
 * Created on [$PROJECTDATE]
 */

import java.applet.Applet;
import java.awt.Graphics;

public class Main extends Applet {

	public void paint(Graphics g) {
		g.drawString("[$PROJECTNAME]", 20, 20);
	}
}
